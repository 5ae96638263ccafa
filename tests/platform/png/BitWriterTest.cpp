#include "platform/png/BitWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace biorhythm::png {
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

} // namespace
} // namespace biorhythm::png
