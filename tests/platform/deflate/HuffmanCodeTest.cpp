#include "platform/deflate/HuffmanCode.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace biorhythm::deflate {
namespace {

std::vector<std::uint8_t> lengthsOf(const std::vector<std::uint32_t>& counts, std::uint32_t longest)
{
    std::vector<std::uint8_t> lengths(counts.size(), 99);
    huffmanCodeLengths(counts, longest, lengths);
    return lengths;
}

// Kraft's sum in units of 2^-15: exactly 2^15 for a complete code.
std::uint64_t kraftSum(const std::vector<std::uint8_t>& lengths)
{
    std::uint64_t sum = 0;
    for (const std::uint8_t length : lengths) {
        sum += length == 0 ? 0 : std::uint64_t{1} << (15 - length);
    }
    return sum;
}

TEST(HuffmanCode, LengthsOfKnownCounts)
{
    const struct {
        const char* name;
        std::vector<std::uint32_t> counts;
        std::uint32_t longest;
        std::vector<std::uint8_t> lengths;
    } cases[] = {
        {"halving counts", {8, 4, 2, 1, 1}, 15, {1, 2, 3, 4, 4}},
        {"equal counts", {5, 5, 5, 5}, 15, {2, 2, 2, 2}},
        {"unseen symbols get no code", {0, 3, 0, 1, 1, 0}, 15, {0, 1, 0, 2, 2, 0}},
        // Fibonacci counts make the deepest tree: 1 to 7 bits, cut to 4
        // and then made whole again.
        {"cut to the longest allowed", {1, 1, 2, 3, 5, 8, 13, 21}, 4, {4, 4, 4, 4, 4, 4, 3, 1}},
        {"one symbol seen gets a partner", {0, 0, 7}, 15, {1, 0, 1}},
        {"one symbol seen at the start", {7, 0, 0}, 15, {1, 1, 0}},
        {"none seen", {0, 0, 0}, 15, {1, 1, 0}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(lengthsOf(testCase.counts, testCase.longest), testCase.lengths) << testCase.name;
    }
}

// Any counts: a complete code within the limit, and no symbol seen more
// often has a longer code than one seen less often.
TEST(HuffmanCode, RandomCountsGiveCompleteCodesWithinTheLimit)
{
    std::mt19937 generator(1951);
    for (int round = 0; round < 300; ++round) {
        const std::size_t symbols = std::uniform_int_distribution<std::size_t>(2, 288)(generator);
        const std::uint32_t longest = round % 2 == 0 ? 15u : 7u;
        std::vector<std::uint32_t> counts(symbols);
        // Counts over many orders of magnitude, many unseen.
        std::uniform_int_distribution<int> magnitude(-3, 20);
        for (std::uint32_t& count : counts) {
            const int power = magnitude(generator);
            count = power < 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(1, 1u << power)(generator);
        }
        counts[0] = std::max(counts[0], 1u);
        counts[1] = std::max(counts[1], 1u);
        if (longest == 7) {
            counts.resize(std::min<std::size_t>(counts.size(), 19));
        }
        const std::vector<std::uint8_t> lengths = lengthsOf(counts, longest);
        ASSERT_EQ(kraftSum(lengths), std::uint64_t{1} << 15) << "round " << round;
        for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
            ASSERT_EQ(lengths[symbol] == 0, counts[symbol] == 0) << "round " << round;
            ASSERT_LE(lengths[symbol], longest) << "round " << round;
            for (std::size_t other = 0; other < counts.size(); ++other) {
                if (counts[other] > counts[symbol] && counts[symbol] != 0) {
                    ASSERT_LE(lengths[other], lengths[symbol]) << "round " << round;
                }
            }
        }
    }
}

// RFC 1951 section 3.2.2's example: lengths (3, 3, 3, 3, 3, 2, 4, 4) give
// the codes 010, 011, 100, 101, 110, 00, 1110, 1111, sent from the first
// bit, so held reversed.
TEST(HuffmanCode, CanonicalCodesOfTheRfcExample)
{
    const std::vector<std::uint8_t> lengths = {3, 3, 3, 3, 3, 2, 4, 4, 0};
    std::vector<Code> codes(lengths.size());
    canonicalCodes(lengths, codes);
    const std::uint32_t expected[] = {0b010, 0b110, 0b001, 0b101, 0b011, 0b00, 0b0111, 0b1111, 0};
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        EXPECT_EQ(codes[symbol].length, lengths[symbol]) << "symbol " << symbol;
        EXPECT_EQ(codes[symbol].bits, expected[symbol]) << "symbol " << symbol;
    }
}

} // namespace
} // namespace biorhythm::deflate
