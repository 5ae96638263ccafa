#include "chart/LegendAndFrame.h"

#include "ChartFixture.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace biorhythm {
namespace {

// A pixel row as "#" for each pixel of the colour and "." for the rest.
std::string rowPattern(const EmulatedScreen& screen, int y, int colour, int firstX, int lastX)
{
    std::string pattern;
    for (int x = firstX; x <= lastX; ++x) {
        pattern += screen.pixel(x, y) == colour ? '#' : '.';
    }
    return pattern;
}

using Legend = testing::ChartTest;
using Frame = testing::ChartTest;

TEST_F(Legend, CaptionsEndInColumn77WithTheirSampleLinesToTheLeft)
{
    struct Row {
        int row;
        int column;
        std::string caption;
        int colour;
        // x = 430 to 520: the sample line runs from x = 442 to 508, its style
        // (0xFF00, 0x7070, 0x3333) read from bit 15, one bit a pixel.
        std::string line;
    };
    drawLegend(services);
    // clang-format off
    const Row rows[] = {
        {1, 70, "Physical", 1,
         "............########........########........########........########........###............"},
        {2, 66, "Intellectual", 2,
         ".............###.....###.....###.....###.....###.....###.....###.....###.....##............"},
        {3, 69, "Emotional", 4,
         "..............##..##..##..##..##..##..##..##..##..##..##..##..##..##..##..##..#............"},
    };
    // clang-format on
    for (const Row& expected : rows) {
        EXPECT_EQ(testing::textAt(screen(), expected.row, expected.column - 1, 78), " " + expected.caption + " ");
        EXPECT_EQ(testing::cellColour(screen(), expected.row, expected.column), expected.colour);
        EXPECT_EQ(testing::cellColour(screen(), expected.row, 77), expected.colour);

        const int y = 11 * expected.row;
        EXPECT_EQ(rowPattern(screen(), y, expected.colour, 430, 520), expected.line) << expected.caption;
        EXPECT_EQ(rowPattern(screen(), y - 1, expected.colour, 430, 520), std::string(91, '.'));
        EXPECT_EQ(rowPattern(screen(), y + 1, expected.colour, 430, 520), std::string(91, '.'));
    }
}

TEST_F(Frame, DottedFrameLinesAndTheCentreLine)
{
    drawFrame(services);
    // clang-format off
    // Upper and lower lines: x = 1, 3, 9, 11, 17, 19, ... up to 609.
    const std::string dotted =
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#...." // x = 0 to 79
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#...." // x = 80 to 159
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#...." // x = 160 to 239
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#...." // x = 240 to 319
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#...." // x = 320 to 399
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#...." // x = 400 to 479
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.#...." // x = 480 to 559
        ".#.#.....#.#.....#.#.....#.#.....#.#.....#.#.....#.............................."; // x = 560 to 639
    // Centre line: x = 2 to 4, 18 to 20, ... 594 to 596, and 610.
    const std::string centre =
        "..###.............###.............###.............###.............###..........." // x = 0 to 79
        "..###.............###.............###.............###.............###..........." // x = 80 to 159
        "..###.............###.............###.............###.............###..........." // x = 160 to 239
        "..###.............###.............###.............###.............###..........." // x = 240 to 319
        "..###.............###.............###.............###.............###..........." // x = 320 to 399
        "..###.............###.............###.............###.............###..........." // x = 400 to 479
        "..###.............###.............###.............###.............###..........." // x = 480 to 559
        "..###.............###.............###.............#............................."; // x = 560 to 639
    // clang-format on
    EXPECT_EQ(rowPattern(screen(), 58, 15, 0, 639), dotted);
    EXPECT_EQ(rowPattern(screen(), 276, 15, 0, 639), dotted);
    EXPECT_EQ(rowPattern(screen(), 167, 15, 0, 639), centre);
    EXPECT_EQ(testing::countOfColour(screen(), 15), static_cast<int>(2 * std::count(dotted.begin(), dotted.end(), '#')
                                                                     + std::count(centre.begin(), centre.end(), '#')));
}

} // namespace
} // namespace biorhythm
