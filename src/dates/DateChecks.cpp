#include "dates/DateChecks.h"

#include "dates/DayCounting.h"
#include "runtime/NumberRules.h"
#include "runtime/ProgramFailure.h"

#include <cstddef>

namespace biorhythm {

namespace {

constexpr Extended earliestBirthYear = 1;
constexpr Extended earliestChartYear = 100;
constexpr Extended latestYear = 9999;
constexpr Extended firstMonth = 1;
constexpr Extended lastMonth = 12;

bool isWholeNumberBetween(Extended value, Extended lowest, Extended highest)
{
    return value == wholePart(value) && value >= lowest && value <= highest;
}

bool isUsableDate(const MonthTable& monthTable, const DateFields& date, Extended earliestYear)
{
    if (!isWholeNumberBetween(date.year, earliestYear, latestYear)
        || !isWholeNumberBetween(date.month, firstMonth, lastMonth)) {
        return false;
    }
    const int monthIndex = toInt16(date.month) + (isLeapYear(date.year) ? MonthTable::leapOffset : 0);
    return isWholeNumberBetween(date.day, 1, monthTable.monthLength[static_cast<std::size_t>(monthIndex)]);
}

} // namespace

void refuseUnusableDates(const MonthTable& monthTable, const DateFields& birthDate, const DateFields& chartDate)
{
    if (!isUsableDate(monthTable, birthDate, earliestBirthYear)
        || !isUsableDate(monthTable, chartDate, earliestChartYear)) {
        throw ProgramFailure(FailureCode::invalidArgument);
    }
}

} // namespace biorhythm
