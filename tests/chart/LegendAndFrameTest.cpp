#include "chart/LegendAndFrame.h"

#include "ChartFixture.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
        std::uint16_t style;
    };
    drawLegend(services);
    for (const Row& expected : {Row{1, 70, "Physical", 1, 0xFF00}, Row{2, 66, "Intellectual", 2, 0x7070},
                                Row{3, 69, "Emotional", 4, 0x3333}}) {
        EXPECT_EQ(testing::textAt(screen(), expected.row, expected.column - 1, 78), " " + expected.caption + " ");
        EXPECT_EQ(testing::cellColour(screen(), expected.row, expected.column), expected.colour);
        EXPECT_EQ(testing::cellColour(screen(), expected.row, 77), expected.colour);

        // From x = 442 to 508 the style runs from its bit 15.
        const int y = 11 * expected.row;
        std::string line;
        for (int x = 430; x <= 520; ++x) {
            const bool inLine = x >= 442 && x <= 508;
            const bool styleBit = inLine && ((expected.style >> (15 - (x - 442) % 16)) & 1) != 0;
            line += styleBit ? '#' : '.';
        }
        EXPECT_EQ(rowPattern(screen(), y, expected.colour, 430, 520), line) << expected.caption;
        EXPECT_EQ(rowPattern(screen(), y - 1, expected.colour, 430, 520), std::string(91, '.'));
        EXPECT_EQ(rowPattern(screen(), y + 1, expected.colour, 430, 520), std::string(91, '.'));
    }
}

TEST_F(Frame, DottedFrameLinesAndTheCentreLine)
{
    drawFrame(services);
    // Upper and lower lines: x = 1, 3, 9, 11, 17, 19, ... up to 610.
    std::string dotted = ".";
    // Centre line: x = 2 to 4, 18 to 20, ...
    std::string centre = ".";
    for (int x = 1; x <= 610; ++x) {
        dotted += (x - 1) % 8 == 0 || (x - 1) % 8 == 2 ? '#' : '.';
        const int place = (x - 1) % 16;
        centre += place >= 1 && place <= 3 ? '#' : '.';
    }
    dotted += std::string(29, '.');
    centre += std::string(29, '.');
    EXPECT_EQ(rowPattern(screen(), 58, 15, 0, 639), dotted);
    EXPECT_EQ(rowPattern(screen(), 276, 15, 0, 639), dotted);
    EXPECT_EQ(rowPattern(screen(), 167, 15, 0, 639), centre);
    EXPECT_EQ(testing::countOfColour(screen(), 15), static_cast<int>(2 * std::count(dotted.begin(), dotted.end(), '#')
                                                                     + std::count(centre.begin(), centre.end(), '#')));
}

} // namespace
} // namespace biorhythm
