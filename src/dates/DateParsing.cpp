#include "dates/DateParsing.h"

#include "app/ProgramState.h"
#include "dates/NumberText.h"
#include "platform/NumberRules.h"
#include "platform/ProgramFailure.h"
#include "platform/ScreenServices.h"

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

void parseDates(ProgramState& state, ScreenServices& screen, bool firstPass)
{
    if (firstPass) {
        scanDateText(state.birthDate);
        applyCenturyRule(state.birthDate);
    }
    // Only the text of length 0 means today: blanks are a date, if a poor one.
    if (state.chartDate.sourceText.empty()) {
        state.chartDate.sourceText = screen.todayText();
    }
    scanDateText(state.chartDate);
    applyCenturyRule(state.chartDate);
    convertDateFields(state.birthDate, state.chartDate);
}

} // namespace biorhythm
