/*
 * Finds the chart date's place in the month table and in the week, then moves the calendar cursor
 * to match. The weekday is the day count's remainder by seven, shifted by the weekday its
 * reference day fell on.
 */
#include "chart/ChartDatePosition.h"

#include "dates/CalendarData.h"
#include "dates/DayCounting.h"
#include "runtime/NumberRules.h"

#include <cstdint>

namespace biorhythm {

namespace {

constexpr Extended daysPerWeek = 7;
// Day counts of later years start on Thursday 14 September 1752, whose label
// is the sixth; earlier ones on Friday 1 January 100, the seventh.
constexpr Extended lastYearFromEarlyReference = 1752;
constexpr Extended laterReferenceWeekdayOffset = 6;
constexpr Extended earlyReferenceWeekdayNumber = 7;

} // namespace

ChartDatePosition locateChartDate(const DateFields& chartDate, float referenceDayCount)
{
    ChartDatePosition position;
    position.leapFlag = isLeapYear(chartDate.year) ? 1.0F : 0.0F;
    position.monthIndex =
        storeSingle(chartDate.month + MonthTable::leapOffset * static_cast<Extended>(position.leapFlag));

    const Extended weeks = referenceDayCount / daysPerWeek;
    // The remainder comes from the fraction of a week: 10 days are 1.428... weeks, and 7 times the
    // fraction is about 3. The added half keeps a result just under 3 from being cut to 2.
    const float remainder = storeSingle(wholePart(daysPerWeek * (weeks - wholePart(weeks)) + 0.5L));
    if (chartDate.year > lastYearFromEarlyReference) {
        // A remainder of 0 gives 6 and 1 gives 7; a remainder of 3 gives 9, which wraps to 2.
        position.weekdayNumber = storeSingle(remainder + laterReferenceWeekdayOffset);
        if (position.weekdayNumber > daysPerWeek) {
            position.weekdayNumber = storeSingle(position.weekdayNumber - daysPerWeek);
        }
    } else {
        // Remainders 1 to 6 are already the label's number; 0 stands for the seventh.
        position.weekdayNumber = remainder == 0 ? storeSingle(earlyReferenceWeekdayNumber) : remainder;
    }
    return position;
}

void placeOnWeekdayLabel(CalendarData& calendarData, float weekdayNumber)
{
    // Starts from the first label, wherever an earlier chart left the cursor. Weekday 1 then skips
    // nothing and weekday 7 skips six labels.
    calendarData.restart();
    const std::int16_t labelsToSkip = toInt16(weekdayNumber - 1.0L);
    for (std::int16_t skipped = 1; skipped <= labelsToSkip; ++skipped) {
        calendarData.readText();
    }
}

} // namespace biorhythm
