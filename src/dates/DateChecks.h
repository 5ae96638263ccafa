#pragma once

#include "dates/DateFields.h"
#include "dates/MonthTable.h"

namespace biorhythm {

// Refuses dates the day counting cannot take: a month or day that is not a
// whole number within its calendar range (by the loaded month table), a
// fractional year, a birth year outside 1 to 9999 or a chart year outside
// 100 to 9999. Within these bounds every count stays exact in single
// precision and every month index stays inside the month table. The
// failure is DateRefused (invalidArgument), naming the first date refused,
// the birth date before the chart date, and why.
void refuseUnusableDates(const MonthTable& monthTable, const DateFields& birthDate, const DateFields& chartDate);

} // namespace biorhythm
