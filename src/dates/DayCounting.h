#pragma once

#include "dates/CalendarDate.h"
#include "dates/DateFields.h"
#include "dates/MonthTable.h"
#include "runtime/NumberRules.h"

namespace biorhythm {

// The two counts a chart is drawn from.
struct DayCounts {
    // Negative when the chart date is the earlier.
    float daysLived = 0;
    // Days from the reference date to the chart date, which place the chart
    // date in the week.
    float referenceDayCount = 0;
};

// The Gregorian rule, applied to every year (also before 1752).
bool isLeapYear(Extended year);

// 1 for 1 January, 365 or 366 for 31 December. Month lengths come from the
// common-year half of the table; the leap day is added by rule.
float dayOfYear(const MonthTable& monthTable, const CalendarDate& date);

// Days after the date up to and including 31 December; 0 for 31 December.
float daysLeftInYear(const MonthTable& monthTable, const CalendarDate& date);

// Days from earlier to later, which must not be before earlier. Spans of more
// than a century advance four years per step, so the work grows with a
// quarter of the span rather than with every year.
float countDays(const MonthTable& monthTable, CalendarDate earlier, const CalendarDate& later);

// daysLived, and referenceDayCount counted from 14 September 1752 for chart
// years after 1752 and from 1 January 100 otherwise. The dates must be
// whole, valid calendar dates with a chart year of 100 or later.
DayCounts computeDayCounts(const MonthTable& monthTable, const DateFields& birthDate, const DateFields& chartDate);

} // namespace biorhythm
