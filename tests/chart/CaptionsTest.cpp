/*
 * Checks the three caption lines above a chart: their wording, the columns they start in, their
 * colours and the end column returned for the title. Each case is copied straight into the chart
 * state, with no date parsed, so month, year, day text and day count can be chosen freely. The
 * captions are then drawn on the emulated screen and read back from its cells. All cases of a test
 * share that screen, so it is cleared before each drawing, and a line is checked only after its
 * own case was drawn.
 */
#include "chart/Captions.h"

#include "ChartFixture.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

// The day is kept as text because the captions print it as given, so "5" and "05" give titles of
// different lengths.
struct DateSetting {
    float month = 0;
    float year = 0;
    std::string dayText;
};

struct PlacedLine {
    int column = 0;
    std::string text;
};

// monthIndex is the chart month's place in the month table, where the leap half lies 14 further
// on: March is 3 in 1987 and 17 in 1980. titleEndColumn is a measure in half columns and not the
// last letter's cell, which in the worked example is 49 against 48.5.
struct CaptionCase {
    std::string name;
    DateSetting chart;
    float monthIndex = 0;
    DateSetting birth;
    float daysLived = 0;
    float titleEndColumn = 0;
    PlacedLine title;
    PlacedLine born;
    PlacedLine lived;
};

class Captions : public testing::ChartTest {
protected:
    // Returns titleEndColumn.
    float drawFor(const CaptionCase& testCase)
    {
        // Letters left from a longer line of the case before would spoil the blank cells that
        // expectLine looks for.
        services.clearScreen();
        state.chartDate.month = testCase.chart.month;
        state.chartDate.year = testCase.chart.year;
        state.chartDate.dayText = testCase.chart.dayText;
        state.birthDate.month = testCase.birth.month;
        state.birthDate.year = testCase.birth.year;
        state.birthDate.dayText = testCase.birth.dayText;
        state.daysLived = testCase.daysLived;
        return drawCaptions(state.input(), services, testCase.monthIndex);
    }

    // The line starts in its column: the cell before it is blank and the
    // text stands from there.
    void expectLine(int row, const PlacedLine& line, const std::string& name)
    {
        // A title of 24 letters from column 26 ends in 26 + 24 - 1 = 49, so columns 25 to 50 are
        // read. The blank on each side shows that the text neither starts earlier nor runs on.
        const int lastColumn = line.column + static_cast<int>(line.text.size()) - 1;
        EXPECT_EQ(testing::textAt(screen(), row, line.column - 1, lastColumn + 1), " " + line.text + " ")
            << name << ", row " << row;
    }
};

TEST_F(Captions, LinesStandWhereTheirMeasuresPutThem)
{
    // clang-format off
    const std::vector<CaptionCase> cases{
        {"worked example", {3, 1987, "15"}, 3, {9, 1973, "15"}, 4929, 48.5F,
         {26, "Chart for March 15, 1987"}, {26, "Born September 15, 1973"}, {24, "You have lived  4929  days"}},
        // 8 + 15 + 2 = 25: 24.5 goes to the even 24.
        {"odd title length", {1, 1987, "15"}, 1, {9, 1973, "15"}, 4929, 49.5F,
         {24, "Chart for January 15, 1987"}, {28, "Born September 15, 1973"}, {24, "You have lived  4929  days"}},
        // The minus sign counts: "-120" gives a lived length of 14.
        {"chart before birth", {5, 1973, "18"}, 5, {9, 1973, "15"}, -120, 47.5F,
         {26, "Chart for May 18, 1973"}, {26, "Born September 15, 1973"}, {25, "You have lived -120  days"}},
        // Today's date from the clock keeps its leading zero.
        {"leading zero", {3, 1987, "05"}, 3, {9, 1973, "15"}, 4919, 48.5F,
         {26, "Chart for March 05, 1987"}, {26, "Born September 15, 1973"}, {24, "You have lived  4919  days"}},
        // The leap half of the table holds the same names.
        {"leap year", {2, 1988, "29"}, 16, {9, 1973, "15"}, 5280, 50.0F,
         {24, "Chart for February 29, 1988"}, {28, "Born September 15, 1973"}, {24, "You have lived  5280  days"}},
        // 48.5 - 15 = 33.5 goes to 34, 32 - 6 = 26.
        {"short birth line", {3, 1980, "15"}, 17, {5, 1980, "5"}, 0, 48.5F,
         {26, "Chart for March 15, 1980"}, {34, "Born May 5, 1980"}, {26, "You have lived  0  days"}},
        {"three-digit years", {7, 200, "4"}, 7, {6, 150, "30"}, 18297, 47.5F,
         {26, "Chart for July 4, 200"}, {30, "Born June 30, 150"}, {24, "You have lived  18297  days"}},
    };
    // clang-format on
    for (const CaptionCase& testCase : cases) {
        // Comparing floats exactly works here, since whole and half numbers of this size are held
        // without rounding.
        EXPECT_EQ(drawFor(testCase), testCase.titleEndColumn) << testCase.name;
        expectLine(1, testCase.title, testCase.name);
        expectLine(2, testCase.born, testCase.name);
        expectLine(3, testCase.lived, testCase.name);
    }
}

TEST_F(Captions, BannerRowsAndCaptionColours)
{
    // A colour that none of the checks expects, so that a caption printed without setting its own
    // colour is noticed.
    services.setTextColour(7);
    // The three placed lines stay empty because drawFor does not read them.
    drawFor({"worked example", {3, 1987, "15"}, 3, {9, 1973, "15"}, 4929, 48.5F, {}, {}, {}});
    const int bannerColours[] = {1, 2, 4};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(testing::textAt(screen(), row, 1, 20), "B i o r h y t h m s ") << row;
        EXPECT_EQ(testing::cellColour(screen(), row, 1), bannerColours[row - 1]) << row;
    }
    // The title's first letter, the h of March and the last digit of the year.
    for (const int column : {26, 40, 49}) {
        EXPECT_EQ(testing::cellColour(screen(), 1, column), 13) << column;
    }
    EXPECT_EQ(testing::cellColour(screen(), 2, 26), 13);
    EXPECT_EQ(testing::cellColour(screen(), 3, 24), 13);
    // The days-lived line is ended; the other two are not.
    EXPECT_EQ(screen().cursorRow(), 4);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(Captions, TitleStartingLeftOfTheScreenFailsWithInvalidArgument)
{
    // With 60 digits for the day the title has 82 characters, more than the 80 columns of a row.
    // Two more characters move the start one column left, so 58 more than the worked example's 24
    // take it from column 26 to -3.
    const std::string longDay(60, '1');
    const auto code = testSupport::failureOf([&] {
        drawFor({"long day text", {3, 1987, longDay}, 3, {9, 1973, "15"}, 4929, 0, {}, {}, {}});
    });
    EXPECT_EQ(code, FailureCode::invalidArgument);
}

} // namespace
} // namespace biorhythm
