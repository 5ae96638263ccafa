#include "dates/DateParsing.h"

#include "runtime/NumberRules.h"
#include "runtime/NumberText.h"
#include "runtime/ProgramFailure.h"

#include <cstddef>
#include <string>

namespace biorhythm {

namespace {

constexpr Extended centuryLimit = 100;
constexpr Extended assumedCentury = 1900;

bool isDecimalDigit(char character) noexcept
{
    return character >= '0' && character <= '9';
}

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
    birth.month = storedValueOf(birth.monthText);
    birth.day = storedValueOf(birth.dayText);
    birth.year = storedValueOf(birth.yearText);
    chart.month = storedValueOf(chart.monthText);
    chart.day = storedValueOf(chart.dayText);
    chart.year = storedValueOf(chart.yearText);
}

void parseDates(DateFields& birthDate, DateFields& chartDate, std::string_view todayText, bool firstPass)
{
    if (firstPass) {
        scanDateText(birthDate);
        applyCenturyRule(birthDate);
    }
    // Only the text of length 0 means today: blanks are a date, if a poor one.
    if (chartDate.sourceText.empty()) {
        chartDate.sourceText = todayText;
    }
    scanDateText(chartDate);
    applyCenturyRule(chartDate);
    convertDateFields(birthDate, chartDate);
}

} // namespace biorhythm
