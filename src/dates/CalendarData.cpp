#include "dates/CalendarData.h"

#include "runtime/NumberText.h"
#include "runtime/ProgramFailure.h"

#include <array>
#include <string_view>

namespace biorhythm {

namespace {

// The weekday initials start on Saturday; the month pairs run from the
// December before to the January after, first for a common year and then for
// a leap year, so a neighbouring month is always one index away.
// clang-format off
constexpr std::array<std::string_view, CalendarData::itemCount> calendarItems{
    "s ", "s ", "m ", "t ", "w ", "h ", "f ",
    "month",
    "December ", "31", "January ", "31", "February ", "28", "March ", "31",
    "April ", "30", "May ", "31", "June ", "30", "July ", "31",
    "August ", "31", "September ", "30", "October ", "31", "November ", "30",
    "December ", "31", "January ", "31",
    "December ", "31", "January ", "31", "February ", "29", "March ", "31",
    "April ", "30", "May ", "31", "June ", "30", "July ", "31",
    "August ", "31", "September ", "30", "October ", "31", "November ", "30",
    "December ", "31", "January ", "31",
};
// clang-format on

constexpr std::string_view monthMarker = "month";

} // namespace

std::string CalendarData::readText()
{
    if (cursor_ >= itemCount) {
        throw ProgramFailure(FailureCode::noItemLeft);
    }
    const std::string_view item = calendarItems[static_cast<std::size_t>(cursor_)];
    ++cursor_;
    return std::string(item);
}

Extended CalendarData::readNumber()
{
    const NumberReading reading = readNumberText(readText());
    if (!reading.holdsNumber) {
        throw ProgramFailure(FailureCode::notANumber);
    }
    return reading.value;
}

MonthTable loadMonthTable(CalendarData& calendarData)
{
    MonthTable monthTable;
    calendarData.restart();
    while (calendarData.readText() != monthMarker) {
    }
    for (std::size_t index = 0; index < static_cast<std::size_t>(MonthTable::size); ++index) {
        monthTable.monthName[index] = calendarData.readText();
        monthTable.monthLength[index] = storeSingle(calendarData.readNumber());
    }
    return monthTable;
}

} // namespace biorhythm
