/*
 * Follows date texts through the parsing step: a scan cuts the text into month, day and year
 * texts, the century rule rewrites short years, and a conversion turns the texts into numbers. The
 * parameterised test runs whole pairs of texts through parseDates, while the DateStep tests also
 * call the stages one at a time and look at the texts in between. Parsing judges form, not the
 * calendar, so month 13 and day 45 pass here. Failures differ in what they leave behind: a failed
 * scan changes no number, whereas an overflow keeps the numbers converted before it.
 */
#include "dates/DateParsing.h"

#include "dates/DateRefusal.h"

#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace biorhythm {
namespace {

using testSupport::failureOf;

constexpr const char* fixedToday = "03-07-1991";

struct ParseCase {
    std::string birthText;
    std::string chartText;
    std::optional<FailureCode> failure;
    float birthMonth = 0;
    float birthDay = 0;
    float birthYear = 0;
    float chartMonth = 0;
    float chartDay = 0;
    float chartYear = 0;
};

ParseCase accepted(std::string birthText, float month, float day, float year)
{
    return {std::move(birthText), "1 2 1990", std::nullopt, month, day, year, 1, 2, 1990};
}

ParseCase acceptedChart(std::string chartText, float month, float day, float year)
{
    return {"9 15 73", std::move(chartText), std::nullopt, 9, 15, 1973, month, day, year};
}

ParseCase refused(std::string birthText, std::string chartText, FailureCode code)
{
    // The six expected numbers stay 0 in a refused case; the test returns before it would compare
    // them.
    return {std::move(birthText), std::move(chartText), code};
}

void PrintTo(const ParseCase& parseCase, std::ostream* stream)
{
    *stream << "birth \"" << parseCase.birthText << "\", chart \"" << parseCase.chartText << '"';
}

// The two dates the date step works on.
struct ParsedDates {
    DateFields birthDate;
    DateFields chartDate;
};

class ParseDates : public ::testing::TestWithParam<ParseCase> {
protected:
    // Values of an earlier chart, which a failed pass must leave alone.
    static constexpr float earlierValue = 77;

    ParseDates()
    {
        for (DateFields* date : {&state.birthDate, &state.chartDate}) {
            date->month = earlierValue;
            date->day = earlierValue;
            date->year = earlierValue;
        }
    }

    ParsedDates state;
};

TEST_P(ParseDates, GivesTheSixNumbersOrTheFailureCode)
{
    const ParseCase& parseCase = GetParam();
    state.birthDate.sourceText = parseCase.birthText;
    state.chartDate.sourceText = parseCase.chartText;

    // The last argument marks a first pass, in which the birth text is scanned as well. With
    // false, the birth month, day and year texts of the earlier pass are used again.
    const std::optional<FailureCode> failure =
        failureOf([&] { parseDates(state.birthDate, state.chartDate, fixedToday, true); });

    ASSERT_EQ(failure, parseCase.failure);
    // Both texts are scanned before any number is converted, so even a good birth date keeps its
    // earlier 77s when the chart text is refused. Overflow is left out of this check because it
    // arises during conversion, when some fields have already been overwritten.
    if (parseCase.failure == FailureCode::invalidArgument) {
        for (const DateFields* date : {&state.birthDate, &state.chartDate}) {
            EXPECT_EQ(date->month, earlierValue);
            EXPECT_EQ(date->day, earlierValue);
            EXPECT_EQ(date->year, earlierValue);
        }
    }
    if (parseCase.failure) {
        return;
    }
    EXPECT_EQ(state.birthDate.month, parseCase.birthMonth);
    EXPECT_EQ(state.birthDate.day, parseCase.birthDay);
    EXPECT_EQ(state.birthDate.year, parseCase.birthYear);
    EXPECT_EQ(state.chartDate.month, parseCase.chartMonth);
    EXPECT_EQ(state.chartDate.day, parseCase.chartDay);
    EXPECT_EQ(state.chartDate.year, parseCase.chartYear);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Separators, ParseDates, ::testing::Values(
    accepted("9 15 73", 9, 15, 1973),
    accepted("9-15-73", 9, 15, 1973),
    accepted("9/15/73", 9, 15, 1973),
    accepted("9.15.73", 9, 15, 1973),
    accepted("09-15-1973", 9, 15, 1973),
    accepted("9\t15\t73", 9, 15, 1973),
    accepted("9\xB0" "15\xDB" "73", 9, 15, 1973),
    accepted("9a15b73", 9, 15, 1973),
    accepted("9--15-73", 9, 0, 1915),
    accepted(" 9 15 73", 0, 9, 1915),
    accepted("  9 15 73", 0, 0, 1909),
    accepted("Sep 15 73", 0, 0, 1900),
    accepted("13 45 73", 13, 45, 1973),
    accepted("000000000000000000009 15 73", 0, 15, 1973)));

// A year value below 100 has 1900 added once, and the sum is not looked at again: -5 gives 1895
// and -1801 gives 99. The value is read from the front of the text, so "73 and more" counts as 73,
// while "1973D" counts as 0 and ends up as 1900. The hexadecimal &H7B2 is 1970 and needs no
// century. Fractions pass through; whole numbers are demanded by the date checks.
INSTANTIATE_TEST_SUITE_P(Years, ParseDates, ::testing::Values(
    accepted("12 31 99", 12, 31, 1999),
    accepted("12 31 100", 12, 31, 100),
    accepted("12 31 0", 12, 31, 1900),
    accepted("12 31 ", 12, 31, 1900),
    accepted("12 31 -5", 12, 31, 1895),
    accepted("12 31 99.5", 12, 31, 1999.5f),
    accepted("12 31 100.5", 12, 31, 100.5f),
    accepted("12 31 -1801", 12, 31, 99),
    accepted("9 15 73 and more", 9, 15, 1973),
    accepted("9 15 1973D", 9, 15, 1900),
    accepted("9 15 &H7B2", 9, 15, 1970),
    accepted("9 15 1E38", 9, 15, 1e38f)));

// Only a truly empty text stands for today. In three blanks the first two act as separators after
// an empty month and day, and the blank left over is a year of 0, hence 1900.
INSTANTIATE_TEST_SUITE_P(ChartDate, ParseDates, ::testing::Values(
    acceptedChart("", 3, 7, 1991),
    acceptedChart("   ", 0, 0, 1900),
    acceptedChart("10 1 1987", 10, 1, 1987)));

// A text needs a separator after the month and another after the day. "9 15" lacks the second and
// is refused, although "12 31 " with nothing behind it is accepted. 1E39 has the right form but
// exceeds single precision, hence the other code.
INSTANTIATE_TEST_SUITE_P(Failures, ParseDates, ::testing::Values(
    refused("", "1 2 1990", FailureCode::invalidArgument),
    refused("9", "1 2 1990", FailureCode::invalidArgument),
    refused("9 15", "1 2 1990", FailureCode::invalidArgument),
    refused("915", "1 2 1990", FailureCode::invalidArgument),
    refused("91573", "1 2 1990", FailureCode::invalidArgument),
    refused("9 15 73", "9 15", FailureCode::invalidArgument),
    refused("9 15 1E39", "1 2 1990", FailureCode::overflow),
    refused("9 15 -1E39", "1 2 1990", FailureCode::overflow),
    refused("9 15 73", "1 2 1E39", FailureCode::overflow)));
// clang-format on

class DateStep : public ::testing::Test {
protected:
    ParsedDates state;
};

TEST_F(DateStep, ScanKeepsDigitsAsWrittenAndTheYearRestUnfiltered)
{
    DateFields date;
    date.sourceText = "09/07/73 and more";
    scanDateText(date);
    EXPECT_EQ(date.monthText, "09");
    EXPECT_EQ(date.dayText, "07");
    EXPECT_EQ(date.yearText, "73 and more");

    // A single non-digit ends a field, even an empty one: "S" closes the month, "e" closes the
    // day, and everything from "p" on is the year.
    date.sourceText = "Sep 15 73";
    scanDateText(date);
    EXPECT_EQ(date.monthText, "");
    EXPECT_EQ(date.dayText, "");
    EXPECT_EQ(date.yearText, "p 15 73");

    date.sourceText = "9 15";
    // The digits are stored as they are scanned, so month and day are already filled in when the
    // missing second separator is noticed.
    EXPECT_EQ(failureOf([&] { scanDateText(date); }), FailureCode::invalidArgument);
    EXPECT_EQ(date.monthText, "9");
    EXPECT_EQ(date.dayText, "15");
}

TEST_F(DateStep, CenturyRuleRewritesOnlyYearsBelowAHundred)
{
    // A rewritten year is a number turned back into text with a blank in front, as in " 1973". A
    // year of 100 or more keeps its text untouched, without that blank.
    const std::pair<std::string, std::string> cases[] = {
        {"73", " 1973"}, {"", " 1900"},      {"-5", " 1895"},      {"99", " 1999"},
        {"100", "100"},  {"1973D", " 1900"}, {"p 15 73", " 1900"}, {"99.5", " 1999.5"},
    };
    for (const auto& [yearText, expected] : cases) {
        DateFields date;
        date.yearText = yearText;
        applyCenturyRule(date);
        EXPECT_EQ(date.yearText, expected) << "year text \"" << yearText << '"';
    }
}

TEST_F(DateStep, NoDigitOfAFailedScanSurvives)
{
    state.birthDate.sourceText = "9";
    state.chartDate.sourceText = "1 2 1990";
    EXPECT_EQ(failureOf([&] { parseDates(state.birthDate, state.chartDate, fixedToday, true); }),
              FailureCode::invalidArgument);

    // The failed scan had already taken in the "9". Were it not discarded, this month would read
    // 910 instead of 10.
    state.birthDate.sourceText = "10 15 73";
    parseDates(state.birthDate, state.chartDate, fixedToday, true);
    EXPECT_EQ(state.birthDate.month, 10);
    EXPECT_EQ(state.birthDate.day, 15);
}

TEST_F(DateStep, EmptyChartTextBecomesTodayAndKeepsTheDayTextAsWritten)
{
    state.birthDate.sourceText = "9 15 73";
    parseDates(state.birthDate, state.chartDate, fixedToday, true);
    // Today's date replaces the source text itself, not just the scanned fields, and is then
    // scanned like typed text.
    EXPECT_EQ(state.chartDate.sourceText, fixedToday);
    EXPECT_EQ(state.chartDate.monthText, "03");
    EXPECT_EQ(state.chartDate.dayText, "07");
    EXPECT_EQ(state.chartDate.yearText, "1991");

    // Blanks are not empty: they stay the chart text.
    state.chartDate.sourceText = "   ";
    parseDates(state.birthDate, state.chartDate, fixedToday, false);
    EXPECT_EQ(state.chartDate.sourceText, "   ");
}

TEST_F(DateStep, LaterPassesKeepTheBirthTextsButConvertThemAgain)
{
    state.birthDate.sourceText = "9 15 73";
    state.chartDate.sourceText = "1 2 1990";
    parseDates(state.birthDate, state.chartDate, fixedToday, true);

    // The new source text must be ignored, while the zeroed numbers must be filled again from the
    // texts kept from the first pass.
    state.birthDate.sourceText = "1 1 1";
    state.birthDate.month = 0;
    state.birthDate.year = 0;
    state.chartDate.sourceText = "3 4 1995";
    parseDates(state.birthDate, state.chartDate, fixedToday, false);

    EXPECT_EQ(state.birthDate.monthText, "9");
    EXPECT_EQ(state.birthDate.month, 9);
    EXPECT_EQ(state.birthDate.year, 1973);
    EXPECT_EQ(state.chartDate.month, 3);
    EXPECT_EQ(state.chartDate.year, 1995);
}

TEST_F(DateStep, OverflowStopsTheConversionAtTheFailingField)
{
    DateFields birth;
    birth.monthText = "9";
    birth.dayText = "15";
    birth.yearText = "1E39";
    DateFields chart;
    chart.monthText = "3";
    chart.dayText = "7";
    chart.yearText = "1991";

    // Conversion runs through month, day and year of the birth date, then of the chart date. The
    // birth year fails here, so the chart month still has its initial 0; in the second call the
    // chart year fails and the five numbers before it are set.
    EXPECT_EQ(failureOf([&] { convertDateFields(birth, chart); }), FailureCode::overflow);
    EXPECT_EQ(birth.month, 9);
    EXPECT_EQ(birth.day, 15);
    EXPECT_EQ(chart.month, 0);

    birth.yearText = "1973";
    chart.yearText = "1E39";
    EXPECT_EQ(failureOf([&] { convertDateFields(birth, chart); }), FailureCode::overflow);
    EXPECT_EQ(birth.year, 1973);
    EXPECT_EQ(chart.month, 3);
    EXPECT_EQ(chart.day, 7);
}

TEST_F(DateStep, AFailedParseNamesTheDateItFailedOnAndWhy)
{
    struct RefusalCase {
        std::string birthText;
        std::string chartText;
        FailureCode code;
        DateRefusal refusal;
    };
    const std::string tooFew = "it does not hold a month, a day and a year";
    // clang-format off
    const RefusalCase cases[] = {
        {"9", "1 2 1990", FailureCode::invalidArgument, {DateRole::birth, "9", tooFew}},
        {"9 15 73", "9 15", FailureCode::invalidArgument, {DateRole::chart, "9 15", tooFew}},
        {"9 15 1E39", "1 2 1990", FailureCode::overflow, {DateRole::birth, "9 15 1E39", "the year is too large a number"}},
        {"9 15 73", "1 2 1E39", FailureCode::overflow, {DateRole::chart, "1 2 1E39", "the year is too large a number"}},
    };
    // clang-format on
    for (const RefusalCase& refusalCase : cases) {
        state.birthDate.sourceText = refusalCase.birthText;
        state.chartDate.sourceText = refusalCase.chartText;
        try {
            parseDates(state.birthDate, state.chartDate, fixedToday, true);
            ADD_FAILURE() << "accepted " << refusalCase.birthText << " / " << refusalCase.chartText;
        } catch (const DateRefused& refused) {
            EXPECT_EQ(refused.code(), refusalCase.code) << refusalCase.birthText << " / " << refusalCase.chartText;
            EXPECT_EQ(refused.refusal(), refusalCase.refusal) << refused.refusal().reason;
        }
    }

    // A scanned month or day is at most 18 digits, which single precision
    // holds; fields set otherwise are named all the same.
    DateFields birth;
    birth.monthText = "1";
    birth.dayText = "1E39";
    birth.yearText = "1973";
    DateFields chart;
    // The chart texts can stay empty, since the birth day fails before the chart date is reached.
    try {
        convertDateFields(birth, chart);
        ADD_FAILURE() << "a day of 1E39 was converted";
    } catch (const DateRefused& refused) {
        EXPECT_EQ(refused.refusal().role, DateRole::birth);
        EXPECT_EQ(refused.refusal().reason, "the day is too large a number");
    }
}

} // namespace
} // namespace biorhythm
