#include "chart/CalendarStrip.h"
#include "chart/ChartScreen.h"

#include "ChartFixture.h"
#include "StripText.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace biorhythm {
namespace {

namespace chrono = std::chrono;

constexpr int weekdayRow = 23;
constexpr int tensRow = 24;
constexpr int unitsRow = 25;
constexpr int daysShown = 39;

// What rows 23 to 25 must show for a chart date, by the proleptic Gregorian
// calendar of <chrono>: each day in two columns, from a week before the date.
struct ExpectedStrip {
    std::string weekdays = std::string(80, ' ');
    std::string tens = std::string(80, ' ');
    std::string units = std::string(80, ' ');
};

ExpectedStrip stripFor(const chrono::year_month_day& chartDate)
{
    // Indexed by chrono's encoding, Sunday first.
    constexpr char initials[] = {'s', 'm', 't', 'w', 'h', 'f', 's'};
    ExpectedStrip strip;
    const chrono::sys_days firstDay = chrono::sys_days{chartDate} - chrono::days{7};
    for (int day = 0; day < daysShown; ++day) {
        const chrono::sys_days shown = firstDay + chrono::days{day};
        const auto column = static_cast<std::size_t>(2 * day);
        strip.weekdays[column] = initials[chrono::weekday{shown}.c_encoding()];
        const unsigned dayOfMonth = static_cast<unsigned>(chrono::year_month_day{shown}.day());
        strip.tens[column] = dayOfMonth >= 10 ? static_cast<char>('0' + dayOfMonth / 10) : ' ';
        strip.units[column] = static_cast<char>('0' + dayOfMonth % 10);
    }
    return strip;
}

std::string dateText(const chrono::year_month_day& date)
{
    return std::to_string(static_cast<unsigned>(date.month())) + "-" + std::to_string(static_cast<unsigned>(date.day()))
           + "-" + std::to_string(static_cast<int>(date.year()));
}

class CalendarStrip : public testing::ChartTest {
protected:
    void expectStripOf(const chrono::year_month_day& chartDate)
    {
        const std::string text = dateText(chartDate);
        drawChartFor("9-15-1973", text);
        const ExpectedStrip expected = stripFor(chartDate);
        EXPECT_EQ(testing::rowOutsideBox(screen(), weekdayRow), expected.weekdays) << text;
        EXPECT_EQ(testing::rowOutsideBox(screen(), tensRow), expected.tens) << text;
        EXPECT_EQ(testing::rowOutsideBox(screen(), unitsRow), expected.units) << text;
    }
};

TEST_F(CalendarStrip, FollowsTheCalendarAroundMonthEndsLeapDaysAndBothReferenceDates)
{
    using chrono::year;
    // clang-format off
    const std::vector<chrono::year_month_day> dates{
        year{1987} / 3 / 15,  // a Sunday: 8 March to 15 April
        year{1987} / 3 / 3,   // back into a 28-day February
        year{1988} / 3 / 3,   // back into a 29-day February
        year{1987} / 12 / 28, // on into the next January
        year{1988} / 1 / 5,   // back into the December of the leap half
        year{1988} / 12 / 31, // on into January from a leap December
        year{2000} / 2 / 29,  // a leap century
        year{1900} / 3 / 1,   // a common century
        year{1753} / 1 / 1,   // a Monday, 109 days after the later reference
        year{1752} / 9 / 14,  // the later reference date, counted from the early one
        year{1752} / 9 / 15,  // a Friday: 0 days left over from 1 January 100
        year{1752} / 9 / 2,   // a Saturday
        year{1752} / 12 / 31, // the last day counted from the early reference
        year{100} / 1 / 1,    // the early reference itself, back into the year 99
        year{100} / 1 / 8,
        year{9999} / 12 / 31, // on into the year 10000
    };
    // clang-format on
    for (const auto& date : dates) {
        expectStripOf(date);
    }
}

TEST_F(CalendarStrip, AgreesWithTheGregorianCalendarForRandomDates)
{
    const int earliest = chrono::sys_days{chrono::year{100} / 1 / 1}.time_since_epoch().count();
    const int latest = chrono::sys_days{chrono::year{9999} / 12 / 31}.time_since_epoch().count();
    for (int round = 0; round < 400; ++round) {
        const chrono::sys_days day{chrono::days{uniform(earliest, latest)}};
        expectStripOf(chrono::year_month_day{day});
    }
}

TEST_F(CalendarStrip, PrintsInTheTextColourInForceAndNeverScrolls)
{
    // Not the yellow of every real chart, to see that nothing sets it.
    services.setTextColour(3);
    drawChartFor("9-15-73", "3-15-1987");
    for (int column = 1; column <= 77; column += 2) {
        if (column == 15) {
            continue; // the box crosses the chart date's number
        }
        EXPECT_EQ(testing::cellColour(screen(), weekdayRow, column), 3) << column;
        EXPECT_EQ(testing::cellColour(screen(), unitsRow, column), 3) << column;
    }
    // Nothing moved up: the captions still stand in rows 1 to 3.
    EXPECT_EQ(testing::textAt(screen(), 1, 1, 19), "B i o r h y t h m s");
}

TEST_F(CalendarStrip, DateMarksBoxTheChartDateAndRunAGreyDashUpToTheFrame)
{
    drawDateMarks(services);
    for (const auto& [x, y] : {std::pair{108, 306}, std::pair{122, 306}, std::pair{108, 348}, std::pair{122, 348},
                               std::pair{115, 306}, std::pair{108, 327}}) {
        EXPECT_EQ(screen().pixel(x, y), 15) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{107, 306}, std::pair{123, 348}, std::pair{115, 327}, std::pair{109, 307},
                               std::pair{108, 305}, std::pair{122, 349}}) {
        EXPECT_EQ(screen().pixel(x, y), 0) << x << "," << y;
    }
    // The line is vertical, so it is drawn from its upper end, where the
    // style starts with eight unlit pixels.
    std::string lit;
    std::string expected;
    for (int y = 0; y < 306; ++y) {
        lit += screen().pixel(115, y) == 8 ? '#' : '.';
        const bool inDash = y >= 66 && y <= 297 && (y - 66) % 16 < 8;
        expected += inDash ? '#' : '.';
    }
    EXPECT_EQ(lit, expected);
    EXPECT_EQ(screen().pixel(114, 70), 0);
    EXPECT_EQ(screen().pixel(116, 70), 0);
}

} // namespace
} // namespace biorhythm
