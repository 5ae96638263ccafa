#include "dates/DateParsing.h"

#include "dates/DateRefusal.h"
#include "runtime/Digits.h"
#include "runtime/NumberRules.h"
#include "runtime/NumberText.h"
#include "runtime/ProgramFailure.h"

#include <cstddef>
#include <string>

namespace biorhythm {

namespace {

constexpr Extended centuryLimit = 100;
constexpr Extended assumedCentury = 1900;

// Appends the digits from position on to field and returns the position of
// the separator that ended it. Running out of text before a separator means
// the date has too few fields.
std::size_t scanDigitField(const std::string& text, std::size_t position, std::string& field)
{
    for (;; ++position) {
        if (position >= text.size()) {
            throw ProgramFailure(FailureCode::invalidArgument);
        }
        if (!isDecimalDigit(text[position])) {
            return position;
        }
        field += text[position];
    }
}

float storedValueOf(const std::string& fieldText)
{
    return storeSingle(textToNumber(fieldText));
}

constexpr const char* yearTooLarge = "the year is too large a number";

// Runs one step on a date; a failure keeps its code and names the date and
// the reason.
template <typename Step>
void refusingAs(const DateFields& date, DateRole role, const char* reason, Step step)
{
    try {
        step();
    } catch (const DateRefused&) {
        throw;
    } catch (const ProgramFailure& failure) {
        throw DateRefused(failure.code(), DateRefusal{role, date.sourceText, reason});
    }
}

void convertDate(DateFields& date, DateRole role)
{
    refusingAs(date, role, "the month is too large a number", [&date] { date.month = storedValueOf(date.monthText); });
    refusingAs(date, role, "the day is too large a number", [&date] { date.day = storedValueOf(date.dayText); });
    refusingAs(date, role, yearTooLarge, [&date] { date.year = storedValueOf(date.yearText); });
}

// The only way a scan fails.
constexpr const char* tooFewFields = "it does not hold a month, a day and a year";

} // namespace

void scanDateText(DateFields& date)
{
    date.monthText.clear();
    date.dayText.clear();
    const std::size_t monthSeparator = scanDigitField(date.sourceText, 0, date.monthText);
    const std::size_t daySeparator = scanDigitField(date.sourceText, monthSeparator + 1, date.dayText);
    date.yearText = date.sourceText.substr(daySeparator + 1);
}

void applyCenturyRule(DateFields& date)
{
    const Extended year = textToNumber(date.yearText);
    if (year < centuryLimit) {
        date.yearText = numberToText(assumedCentury + year);
    }
}

void convertDateFields(DateFields& birth, DateFields& chart)
{
    // Field by field, so a failure leaves the fields before it converted.
    convertDate(birth, DateRole::birth);
    convertDate(chart, DateRole::chart);
}

void parseDates(DateFields& birthDate, DateFields& chartDate, std::string_view todayText, bool firstPass)
{
    if (firstPass) {
        refusingAs(birthDate, DateRole::birth, tooFewFields, [&birthDate] { scanDateText(birthDate); });
        refusingAs(birthDate, DateRole::birth, yearTooLarge, [&birthDate] { applyCenturyRule(birthDate); });
    }
    // Only the text of length 0 means today: blanks are a date, if a poor one.
    if (chartDate.sourceText.empty()) {
        chartDate.sourceText = todayText;
    }
    refusingAs(chartDate, DateRole::chart, tooFewFields, [&chartDate] { scanDateText(chartDate); });
    refusingAs(chartDate, DateRole::chart, yearTooLarge, [&chartDate] { applyCenturyRule(chartDate); });
    convertDateFields(birthDate, chartDate);
}

} // namespace biorhythm
