/*
 * Draws the whole chart for one pair of dates and reads the emulated screen back to check the
 * order of the drawing steps. The screen has to be cleared before the title and day count are
 * printed, and the curves have to come after the frame and the date marker. Both tests draw the
 * same chart through one helper, so the rows and columns they probe belong to that chart.
 */
#include "chart/ChartScreen.h"

#include "ChartFixture.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

namespace biorhythm {
namespace {

class ChartScreen : public testing::ChartTest {
protected:
    float drawRoadExample() { return drawChartFor("9-15-73", ""); }
};

TEST_F(ChartScreen, StartsFromAClearedScreenAndLeavesWhatTheQuestionNeeds)
{
    services.moveCursor(21, 30);
    services.printText("left over");
    services.plotPoint(630, 340);
    services.setTextColour(14);
    const float titleEndColumn = drawRoadExample();

    EXPECT_EQ(testing::textAt(screen(), 21, 30, 38), "         ");
    EXPECT_EQ(screen().pixel(630, 340), 0);
    EXPECT_EQ(screen().textColour(), 14);
    EXPECT_EQ(titleEndColumn, 48.5F);
    EXPECT_EQ(testing::textAt(screen(), 1, 26, 49), "Chart for March 15, 1987");
    // Thirteen years from September 15, 1973 with three leap days are 4748 days; another 181 reach
    // March 15, 1987, which gives 4929.
    EXPECT_EQ(testing::textAt(screen(), 3, 24, 49), "You have lived  4929  days");
}

TEST_F(ChartScreen, CurvesAreDrawnOverTheFrameAndTheDateMarker)
{
    drawRoadExample();
    int curvePixelsOnCentreLine = 0;
    for (int x = 0; x < 640; ++x) {
        const int colour = screen().pixel(x, 167);
        curvePixelsOnCentreLine += colour == 9 || colour == 10 || colour == 12 ? 1 : 0;
    }
    EXPECT_GT(curvePixelsOnCentreLine, 0);
    int curvePixelsOnMarker = 0;
    for (int y = 58; y <= 305; ++y) {
        const int colour = screen().pixel(115, y);
        curvePixelsOnMarker += colour == 9 || colour == 10 || colour == 12 ? 1 : 0;
    }
    EXPECT_GT(curvePixelsOnMarker, 0);
    // The text colour set before the frame is what the frame is not drawn
    // in: the frame keeps the default drawing colour.
    EXPECT_EQ(screen().pixel(1, 58), 15);
}

} // namespace
} // namespace biorhythm
