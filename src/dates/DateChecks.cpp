/*
 * Tests a birth date and a chart date against the calendar before days are counted from them. One
 * routine works through year, month and day and hands back the first reason it finds as text; the
 * public function turns that reason into a DateRefused carrying the date's role and source text.
 * The order of the tests matters, since the later ones use fields the earlier ones have cleared,
 * and the month table must already be loaded.
 */
#include "dates/DateChecks.h"

#include "dates/DateRefusal.h"
#include "dates/DayCounting.h"
#include "runtime/NumberRules.h"
#include "runtime/NumberText.h"
#include "runtime/ProgramFailure.h"

#include <cstddef>
#include <optional>
#include <string>

namespace biorhythm {

namespace {

constexpr Extended earliestBirthYear = 1;
// Day counting measures charts up to 1752 from 1 January 100, and countDays must not be given a
// later date that precedes its earlier one.
constexpr Extended earliestChartYear = 100;
constexpr Extended latestYear = 9999;
constexpr Extended firstMonth = 1;
constexpr Extended lastMonth = 12;

bool isWholeNumberBetween(Extended value, Extended lowest, Extended highest)
{
    return value == wholePart(value) && value >= lowest && value <= highest;
}

bool isWhole(Extended value)
{
    return value == wholePart(value);
}

// A number as the program writes it, without the blank it puts first.
std::string shown(Extended value)
{
    std::string text = numberToText(value);
    return text.starts_with(' ') ? text.substr(1) : text;
}

std::string withoutTrailingBlanks(std::string text)
{
    // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Why a date cannot be counted, or nothing when it can; the year first, as
// the month's length depends on it.
std::optional<std::string> unusableBecause(const MonthTable& monthTable, const DateFields& date, Extended earliestYear)
{
    if (!isWhole(date.year)) {
        return "the year is not a whole number";
    }
    if (date.year > latestYear) {
        return "year " + shown(date.year) + " is beyond " + shown(latestYear);
    }
    if (date.year < earliestYear) {
        return "year " + shown(date.year) + " is before " + shown(earliestYear);
    }
    if (!isWhole(date.month)) {
        return "the month is not a whole number";
    }
    // Months 0 and 13 must stop here: the table has entries for them, the neighbouring December
    // and January, so the lookup below would accept them.
    if (!isWholeNumberBetween(date.month, firstMonth, lastMonth)) {
        return "there is no month " + shown(date.month);
    }
    if (!isWhole(date.day)) {
        return "the day is not a whole number";
    }
    // February is index 2 in 2023 but 2 + 14 = 16 in 2024, where the length is 29. With months 1
    // to 12 the index stays within 1 to 26.
    const int monthIndex = toInt16(date.month) + (isLeapYear(date.year) ? MonthTable::leapOffset : 0);
    const auto index = static_cast<std::size_t>(monthIndex);
    if (date.day < 1) {
        return "there is no day " + shown(date.day);
    }
    if (date.day > monthTable.monthLength[index]) {
        return withoutTrailingBlanks(monthTable.monthName[index]) + " " + shown(date.year) + " has "
               + shown(monthTable.monthLength[index]) + " days";
    }
    return std::nullopt;
}

} // namespace

void refuseUnusableDates(const MonthTable& monthTable, const DateFields& birthDate, const DateFields& chartDate)
{
    if (std::optional<std::string> reason = unusableBecause(monthTable, birthDate, earliestBirthYear)) {
        throw DateRefused(FailureCode::invalidArgument, DateRefusal{DateRole::birth, birthDate.sourceText, *reason});
    }
    if (std::optional<std::string> reason = unusableBecause(monthTable, chartDate, earliestChartYear)) {
        throw DateRefused(FailureCode::invalidArgument, DateRefusal{DateRole::chart, chartDate.sourceText, *reason});
    }
}

} // namespace biorhythm
