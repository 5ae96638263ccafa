#include "platform/deflate/BitWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace biorhythm::deflate {
namespace {

// Bits go in lowest first, each code's first bit lowest; the last byte is
// padded with zeros, and nothing is written past the codes' bytes that
// counts.
TEST(BitWriter, PacksCodesLowestBitFirst)
{
    const struct {
        const char* name;
        std::vector<Code> codes;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}, {}},
        {"one bit", {{1, 1}}, {0x01}},
        {"three bits then five", {{0b101, 3}, {0b11001, 5}}, {0b11001101}},
        {"across a byte", {{0b1111111, 7}, {0b01, 2}}, {0xFF, 0x00}},
        {"a long code", {{0x12345, 20}}, {0x45, 0x23, 0x01}},
        {"thirty-two bits after three", {{0b011, 3}, {0xDEADBEEF, 32}}, {0x7B, 0xF7, 0x6D, 0xF5, 0x06}},
        {"zero-length code", {{0b1, 1}, {0, 0}, {0b1, 1}}, {0x03}},
    };
    for (const auto& testCase : cases) {
        std::vector<std::uint8_t> output(16 + 8, 0xAA);
        BitWriter writer(output.data());
        for (const Code code : testCase.codes) {
            writer.put(code);
        }
        std::uint8_t* const end = writer.finish();
        EXPECT_EQ(std::vector<std::uint8_t>(output.data(), end), testCase.bytes) << testCase.name;
    }
}

// Two codes put at once, as a repeat's length and distance, are the two put
// one after the other, up to 56 bits together after any bits pending.
TEST(BitWriter, TwoCodesAtOnceAreTheTwoInTurn)
{
    const struct {
        const char* name;
        std::vector<Code> before;
        Code first;
        Code second;
    } cases[] = {
        {"nothing pending", {}, {0b1, 1}, {0b10, 2}},
        {"seven bits pending, the longest pair", {{0x7F, 7}}, {0xABCDE, 20}, {0x9876543, 28}},
        {"a whole byte's worth in the first", {{0b101, 3}}, {0x1F, 5}, {0x3, 2}},
        {"an empty second", {{0b1, 1}}, {0x2AAA, 14}, {0, 0}},
    };
    for (const auto& testCase : cases) {
        std::vector<std::uint8_t> inTurn(32, 0xAA);
        std::vector<std::uint8_t> atOnce(32, 0x55);
        BitWriter one(inTurn.data());
        BitWriter other(atOnce.data());
        for (const Code code : testCase.before) {
            one.put(code);
            other.put(code);
        }
        one.put(testCase.first);
        one.put(testCase.second);
        other.put(testCase.first, testCase.second);
        std::uint8_t* const oneEnd = one.finish();
        std::uint8_t* const otherEnd = other.finish();
        EXPECT_EQ(std::vector<std::uint8_t>(atOnce.data(), otherEnd), std::vector<std::uint8_t>(inTurn.data(), oneEnd))
            << testCase.name;
    }
}

} // namespace
} // namespace biorhythm::deflate
