#include "dates/DayCounting.h"

#include <cstdint>

namespace biorhythm {

namespace {

constexpr Extended daysInCommonYear = 365;
constexpr Extended daysInLeapYear = 366;
constexpr Extended daysInLeapFourYears = 1461;
constexpr Extended daysInCommonFourYears = 1460;
// 1 January to 29 February.
constexpr Extended daysToLeapDay = 60;
constexpr Extended daysInLeapFebruary = 29;
constexpr Extended daysInCommonFebruary = 28;
constexpr Extended daysInDecember = 31;
constexpr float february = 2;
constexpr float december = 12;

// Spans longer than this take the four-year steps.
constexpr Extended directWalkLimitYears = 100;
// The four-year steps stop this close to the later year, leaving a few
// whole years to the year walk.
constexpr Extended stepStopYears = 8;

constexpr CalendarDate modernReferenceDate{1752, 9, 14};
constexpr CalendarDate earliestReferenceDate{100, 1, 1};

bool isDivisible(Extended year, Extended divisor)
{
    const Extended quotient = year / divisor;
    return quotient == wholePart(quotient);
}

Extended monthLengthAt(const MonthTable& monthTable, std::int16_t month)
{
    return monthTable.monthLength[static_cast<std::size_t>(month)];
}

// Sum of the common-year lengths of months first to last, both included.
Extended sumOfMonthLengths(const MonthTable& monthTable, std::int16_t first, std::int16_t last)
{
    Extended sum = 0;
    for (std::int16_t month = first; month <= last; ++month) {
        sum = storeSingle(sum + monthLengthAt(monthTable, month));
    }
    return sum;
}

Extended yearLength(Extended year)
{
    return isLeapYear(year) ? daysInLeapYear : daysInCommonYear;
}

// Order of two dates by year, then month, then day: negative when first is
// the earlier.
int compareDates(const CalendarDate& first, const CalendarDate& second)
{
    if (first.year != second.year) {
        return first.year < second.year ? -1 : 1;
    }
    if (first.month != second.month) {
        return first.month < second.month ? -1 : 1;
    }
    if (first.day != second.day) {
        return first.day < second.day ? -1 : 1;
    }
    return 0;
}

CalendarDate calendarDateOf(const DateFields& fields)
{
    return {fields.year, fields.month, fields.day};
}

} // namespace

bool isLeapYear(Extended year)
{
    // Three years in four fail the first test, so most years cost one
    // division; only then do the century years drop out.
    if (!isDivisible(year, 4)) {
        return false;
    }
    return !isDivisible(year, 100) || isDivisible(year, 400);
}

float dayOfYear(const MonthTable& monthTable, const CalendarDate& date)
{
    const std::int16_t month = toInt16(date.month);
    const Extended leapDay = (isLeapYear(date.year) && date.month > february) ? 1 : 0;
    return storeSingle(sumOfMonthLengths(monthTable, 1, static_cast<std::int16_t>(month - 1)) + leapDay + date.day);
}

float daysLeftInYear(const MonthTable& monthTable, const CalendarDate& date)
{
    if (date.month == december) {
        return storeSingle(daysInDecember - date.day);
    }
    const std::int16_t month = toInt16(date.month);
    Extended daysAfterMonth = sumOfMonthLengths(monthTable, static_cast<std::int16_t>(month + 1), 12);
    if (isLeapYear(date.year)) {
        if (month == 1) {
            daysAfterMonth = storeSingle(daysAfterMonth + 1);
        } else if (month == 2) {
            return storeSingle(daysAfterMonth + daysInLeapFebruary - date.day);
        }
    }
    return storeSingle(daysAfterMonth + monthLengthAt(monthTable, month) - date.day);
}

float countDays(const MonthTable& monthTable, CalendarDate earlier, const CalendarDate& later)
{
    if (later.year == earlier.year) {
        return storeSingle(dayOfYear(monthTable, later) - dayOfYear(monthTable, earlier));
    }

    float total = 0;
    if (later.year - directWalkLimitYears > earlier.year) {
        total = daysLeftInYear(monthTable, earlier);
        float year = storeSingle(earlier.year + 1);
        while (!isLeapYear(year)) {
            total = storeSingle(total + daysInCommonYear);
            year = storeSingle(year + 1);
        }
        // Up to and including 29 February of the first leap year.
        total = storeSingle(total + daysToLeapDay);
        // Each step ends on the last day of February four years on, so a
        // step over a common century year holds one day less.
        while (year < later.year - stepStopYears) {
            year = storeSingle(year + 4);
            total = storeSingle(total + (isLeapYear(year) ? daysInLeapFourYears : daysInCommonFourYears));
        }
        earlier = {year, february, storeSingle(isLeapYear(year) ? daysInLeapFebruary : daysInCommonFebruary)};
    }

    total = storeSingle(total + daysLeftInYear(monthTable, earlier));
    const std::int16_t firstWholeYear = toInt16(earlier.year + 1);
    const std::int16_t lastWholeYear = toInt16(later.year - 1);
    for (std::int16_t year = firstWholeYear; year <= lastWholeYear; ++year) {
        total = storeSingle(total + yearLength(year));
    }
    return storeSingle(total + dayOfYear(monthTable, later));
}

DayCounts computeDayCounts(const MonthTable& monthTable, const DateFields& birthDate, const DateFields& chartDate)
{
    const CalendarDate birth = calendarDateOf(birthDate);
    const CalendarDate chart = calendarDateOf(chartDate);

    DayCounts counts;
    const int order = compareDates(chart, birth);
    if (order == 0) {
        counts.daysLived = 0;
    } else if (order > 0) {
        counts.daysLived = countDays(monthTable, birth, chart);
    } else {
        counts.daysLived = storeSingle(-Extended{countDays(monthTable, chart, birth)});
    }

    const CalendarDate& referenceDate =
        chart.year > modernReferenceDate.year ? modernReferenceDate : earliestReferenceDate;
    counts.referenceDayCount = countDays(monthTable, referenceDate, chart);
    return counts;
}

} // namespace biorhythm
