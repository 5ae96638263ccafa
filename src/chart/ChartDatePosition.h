#pragma once

#include "dates/DateFields.h"

namespace biorhythm {

class CalendarData;

// Where the chart date stands in the month table and in the week.
struct ChartDatePosition {
    // 1 for a leap chart year, else 0.
    float leapFlag = 0;
    // The chart month in the half of the month table that fits its year.
    float monthIndex = 0;
    // 1 to 7, the place of the chart date's label among the weekday
    // initials, Saturday being 1.
    float weekdayNumber = 0;
};

// Works the position out from the chart date and its reference day count.
ChartDatePosition locateChartDate(const DateFields& chartDate, float referenceDayCount);

// Leaves the calendar cursor on the weekday label of the chart date, which is
// also that of the first day shown, a week earlier.
void placeOnWeekdayLabel(CalendarData& calendarData, float weekdayNumber);

} // namespace biorhythm
