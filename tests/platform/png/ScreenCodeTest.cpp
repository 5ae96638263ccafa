#include "platform/png/ScreenCode.h"

#include "platform/deflate/HuffmanCode.h"

#include <gtest/gtest.h>

namespace biorhythm::png {
namespace {

// The lengths are kept made, not made at each start: they must stay what
// the counts give, with a code for every byte, the end and every length.
TEST(ScreenCode, LengthsAreTheCodeOfTheCountsWithEverySymbolCoded)
{
    std::array<std::uint32_t, 288> counts{};
    for (std::size_t symbol = 0; symbol < 286; ++symbol) {
        counts[symbol] = screenSymbolCounts[symbol] + 1;
    }
    std::array<std::uint8_t, 288> lengths{};
    deflate::huffmanCodeLengths(counts, 15, lengths);
    EXPECT_EQ(lengths, screenCodeLengths);
    for (std::size_t symbol = 0; symbol < 286; ++symbol) {
        EXPECT_GT(screenCodeLengths[symbol], 0) << symbol;
    }
}

} // namespace
} // namespace biorhythm::png
