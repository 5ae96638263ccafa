#include "platform/png/ScreenCode.h"

#include "platform/deflate/HuffmanCode.h"
#include "platform/deflate/RowDeflater.h"

#include <gtest/gtest.h>

namespace biorhythm::png {
namespace {

// The compiler makes the lengths: they must be what a run makes of the
// same counts, with a code for every byte, the end and every length, none
// longer than deflate allows.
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
        EXPECT_LE(screenCodeLengths[symbol], 15) << symbol;
    }
}

// The compiler makes the screen's codes by the same code a run would, in
// its own way (the header's bits stored a byte at a time): they must be
// what a run makes of the same lengths, and for the distances a screen's
// rows are deflated with, or every screen would be refused them.
TEST(ScreenCode, PresetCodesAreWhatARunMakesForAScreensRows)
{
    const std::array<std::uint32_t, 3> distances = deflate::repeatDistances(screenRowStride, 1);
    EXPECT_TRUE(screenPresetCodes.isFor(distances));
    EXPECT_TRUE(screenPresetCodes == deflate::presetCodes(screenCodeLengths, distances, screenDistanceCounts));
    EXPECT_GT(screenPresetCodes.headerBits, 17u);
}

} // namespace
} // namespace biorhythm::png
