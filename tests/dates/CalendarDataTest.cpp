/*
 * Reads the built-in calendar list item by item and checks the month table loaded from it. The
 * list is sequential: one cursor serves text and number reads alike, so the order of calls decides
 * what a read returns. Loading runs the cursor to the end of the list, and only a restart makes
 * the items readable again. The table holds a common-year half followed by a leap-year half, each
 * with a December before and a January after its twelve months.
 */
#include "dates/CalendarData.h"

#include "dates/MonthTable.h"
#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

using testSupport::failureOf;

struct MonthRow {
    std::string name;
    float length;
};

// December before, January to December, January after.
std::vector<MonthRow> expectedHalf(float februaryLength)
{
    return {{"December ", 31},  {"January ", 31}, {"February ", februaryLength},
            {"March ", 31},     {"April ", 30},   {"May ", 31},
            {"June ", 30},      {"July ", 31},    {"August ", 31},
            {"September ", 30}, {"October ", 31}, {"November ", 30},
            {"December ", 31},  {"January ", 31}};
}

class CalendarDataTest : public ::testing::Test {
protected:
    CalendarData calendarData;
    MonthTable monthTable;
};

TEST_F(CalendarDataTest, ListStartsWithWeekdayInitialsFromSaturdayThenTheMarker)
{
    calendarData.restart();
    const std::vector<std::string> expected{"s ", "s ", "m ", "t ", "w ", "h ", "f ", "month"};
    for (const std::string& item : expected) {
        EXPECT_EQ(calendarData.readText(), item);
    }
    EXPECT_EQ(calendarData.cursor(), 8);
}

TEST_F(CalendarDataTest, LoadedTableHoldsBothHalvesInOrder)
{
    monthTable = loadMonthTable(calendarData);
    const std::vector<MonthRow> common = expectedHalf(28);
    const std::vector<MonthRow> leap = expectedHalf(29);
    for (std::size_t index = 0; index < common.size(); ++index) {
        EXPECT_EQ(monthTable.monthName[index], common[index].name) << "index " << index;
        EXPECT_EQ(monthTable.monthLength[index], common[index].length) << "index " << index;
        const std::size_t leapIndex = index + MonthTable::leapOffset;
        EXPECT_EQ(monthTable.monthName[leapIndex], leap[index].name) << "index " << leapIndex;
        EXPECT_EQ(monthTable.monthLength[leapIndex], leap[index].length) << "index " << leapIndex;
    }
}

TEST_F(CalendarDataTest, MonthsOfEachHalfAddUpToTheYear)
{
    monthTable = loadMonthTable(calendarData);
    const auto& lengths = monthTable.monthLength;
    // Index 0 is the December before, so January to December are 1 to 12 and the end iterator
    // stands at 13. The leap half lies 14 rows further on, which makes its twelve months 15 to 26.
    EXPECT_EQ(std::accumulate(lengths.begin() + 1, lengths.begin() + 13, 0.0f), 365.0f);
    EXPECT_EQ(std::accumulate(lengths.begin() + 15, lengths.begin() + 27, 0.0f), 366.0f);
}

TEST_F(CalendarDataTest, LoadingLeavesTheCursorAtTheEndAndRestartReadsFromTheTop)
{
    monthTable = loadMonthTable(calendarData);
    EXPECT_EQ(calendarData.cursor(), CalendarData::itemCount);
    EXPECT_EQ(failureOf([&] { (void)calendarData.readText(); }), FailureCode::noItemLeft);
    EXPECT_EQ(failureOf([&] { (void)calendarData.readNumber(); }), FailureCode::noItemLeft);
    calendarData.restart();
    EXPECT_EQ(calendarData.readText(), "s ");
}

TEST_F(CalendarDataTest, ReloadingFromAnyCursorGivesTheSameTable)
{
    monthTable = loadMonthTable(calendarData);
    const MonthTable first = monthTable;
    monthTable = MonthTable{};
    // Three reads leave the cursor in the middle of the weekday initials. The second load can give
    // the same table only if it does not start from the cursor it finds.
    calendarData.restart();
    (void)calendarData.readText();
    (void)calendarData.readText();
    (void)calendarData.readText();
    monthTable = loadMonthTable(calendarData);
    EXPECT_EQ(monthTable.monthName, first.monthName);
    EXPECT_EQ(monthTable.monthLength, first.monthLength);
}

TEST_F(CalendarDataTest, ReadNumberReadsLengthItemsAndRefusesTextItems)
{
    calendarData.restart();
    // A refused read still uses up its item. This one consumes the first "s ", so seven more
    // reads, not eight, get past the marker to "December ". In the same way the refusal further
    // down consumes "January " and the next number is its 31.
    EXPECT_EQ(failureOf([&] { (void)calendarData.readNumber(); }), FailureCode::notANumber);
    for (int item = 1; item < 8; ++item) {
        (void)calendarData.readText();
    }
    EXPECT_EQ(calendarData.readText(), "December ");
    EXPECT_EQ(calendarData.readNumber(), 31);
    EXPECT_EQ(failureOf([&] { (void)calendarData.readNumber(); }), FailureCode::notANumber);
    EXPECT_EQ(calendarData.readNumber(), 31);
    EXPECT_EQ(calendarData.readText(), "February ");
    EXPECT_EQ(calendarData.readNumber(), 28);
}

} // namespace
} // namespace biorhythm
