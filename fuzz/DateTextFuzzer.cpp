// Date texts of any bytes, as they come from the command line, the "bio"
// file or the keyboard: a scan succeeds exactly when the text holds two
// characters that are not digits, and then splits at those two; the date
// step fails only with invalidArgument (too few fields) or overflow (a year
// beyond single precision, and only then), and otherwise gives whole months
// and days and the year the two-digit-year rule makes of the year text.

#include "FuzzCheck.h"
#include "dates/DateParsing.h"
#include "runtime/NumberText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace biorhythm::fuzzing {
namespace {

const std::string today = "03-15-1987";
constexpr std::size_t digitsExactInSingle = 7;
constexpr Extended largestSingle = std::numeric_limits<float>::max();
constexpr Extended singleUnit = 1.0L / (1 << 23);

// The three fields as the rule for date texts puts them: up to the first
// character that is not a digit, up to the next one, and the rest.
struct ExpectedFields {
    bool scans = false;
    std::string month;
    std::string day;
    std::string year;
};

ExpectedFields expectedFieldsOf(const std::string& text)
{
    constexpr std::string_view digits = "0123456789";
    const std::size_t first = text.find_first_not_of(digits);
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t second = text.find_first_not_of(digits, first + 1);
    if (second == std::string::npos) {
        return {};
    }
    return {true, text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// The year once a value below 100 has had 1900 added. That sum is written
// back as text and read again, so what counts is what the written form reads
// as: a sum near the largest double comes back with an exponent the reader
// takes as out of range, and so as 0.
Extended expectedYearOf(const std::string& yearText)
{
    const Extended value = textToNumber(yearText);
    return value < 100 ? textToNumber(numberToText(1900 + value)) : value;
}

void checkScan(const std::string& text)
{
    const ExpectedFields expected = expectedFieldsOf(text);
    DateFields date;
    date.sourceText = text;
    // Left over from an earlier scan: none of it may survive this one.
    date.monthText = "stale";
    const auto failure = failureOf([&] { scanDateText(date); });
    require(failure.has_value() == !expected.scans, "a scan does not succeed exactly for two separators");
    if (failure) {
        require(*failure == FailureCode::invalidArgument, "a failed scan gives a code other than invalidArgument");
        require(date.monthText.find_first_not_of("0123456789") == std::string::npos,
                "a failed scan leaves something not a digit in the month text");
        return;
    }
    require(date.monthText == expected.month && date.dayText == expected.day && date.yearText == expected.year,
            "a scan does not split at the first two characters that are not digits");
}

// A field of digits only stores as a whole number of 0 or more, exactly the
// number the digits make when there are few enough of them.
void checkDigitField(const std::string& digits, float value)
{
    require(value >= 0 && value == std::floor(value), "a month or day is not a whole number of 0 or more");
    if (digits.size() <= digitsExactInSingle) {
        long exact = 0;
        for (const char digit : digits) {
            exact = exact * 10 + (digit - '0');
        }
        require(value == static_cast<float>(exact), "a month or day is not the number its digits make");
    }
}

void checkYear(Extended expected, float year)
{
    const Extended tolerance = std::fabs(expected) * singleUnit + std::numeric_limits<float>::denorm_min();
    require(std::fabs(year - expected) <= tolerance, "a year is not the value the two-digit-year rule gives");
}

void checkDateStep(const std::string& birthText, const std::string& chartText)
{
    const ExpectedFields birth = expectedFieldsOf(birthText);
    const ExpectedFields chart = expectedFieldsOf(chartText.empty() ? today : chartText);
    DateFields birthDate;
    DateFields chartDate;
    birthDate.sourceText = birthText;
    chartDate.sourceText = chartText;
    const auto failure = failureOf([&] { parseDates(birthDate, chartDate, today, true); });

    if (!birth.scans || !chart.scans) {
        require(failure == FailureCode::invalidArgument,
                "a text with too few fields does not fail with invalidArgument");
        return;
    }
    if (chartText.empty()) {
        require(chartDate.sourceText == today, "an empty chart text is not replaced by today");
    }
    const Extended birthYear = expectedYearOf(birth.year);
    const Extended chartYear = expectedYearOf(chart.year);
    const Extended largerYear = std::fmax(std::fabs(birthYear), std::fabs(chartYear));
    if (failure) {
        require(*failure == FailureCode::overflow,
                "the date step fails with a code other than invalidArgument or overflow");
        require(largerYear > largestSingle * (1 - singleUnit), "overflow for years within single precision");
        return;
    }
    require(largerYear < largestSingle * (1 + singleUnit), "no overflow for a year beyond single precision");
    checkDigitField(birth.month, birthDate.month);
    checkDigitField(birth.day, birthDate.day);
    checkDigitField(chart.month, chartDate.month);
    checkDigitField(chart.day, chartDate.day);
    checkYear(birthYear, birthDate.year);
    checkYear(chartYear, chartDate.year);

    // A later chart reads only the chart text; the birth date stays as it is.
    const DateFields birthBefore = birthDate;
    chartDate.sourceText = birthText;
    static_cast<void>(failureOf([&] { parseDates(birthDate, chartDate, today, false); }));
    require(birthDate.sourceText == birthBefore.sourceText && birthDate.monthText == birthBefore.monthText
                && birthDate.dayText == birthBefore.dayText && birthDate.yearText == birthBefore.yearText,
            "a later chart changes the birth date's texts");
}

} // namespace
} // namespace biorhythm::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace biorhythm::fuzzing;
    FuzzedDataProvider input(data, size);
    const std::string birthText = input.ConsumeRandomLengthString(300);
    const std::string chartText = input.ConsumeRemainingBytesAsString();
    checkScan(birthText);
    checkScan(chartText);
    checkDateStep(birthText, chartText);
    return 0;
}
