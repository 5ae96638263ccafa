/*
 * Checks the leap-year rule, the position of a date within its year, the signed span between two
 * dates and the count from a reference date against fixed expected values. The span and reference
 * tests share one path: setDates fills the fixture's birth and chart dates, computeCounts then
 * writes both results into state, and the test reads the one it cares about. GoogleTest builds a
 * new fixture with a freshly loaded month table for each test, so the test that spoils table
 * entries cannot disturb the others.
 */
#include "dates/DayCounting.h"

#include "DayCountingFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace biorhythm {

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands outside the unnamed
// namespace. A failure then names the date as 29.2.1976 instead of dumping its bytes.
void PrintTo(const CalendarDate& date, std::ostream* stream)
{
    *stream << date.day << '.' << date.month << '.' << date.year;
}

namespace {

class DayCountingTest : public testSupport::LoadedMonthTable, public ::testing::Test {};

TEST(LeapYear, GregorianRuleForEveryYear)
{
    // 2000 and 400 pass because they divide by 400, while 1752 and 1976 need just the division by
    // 4.
    for (const float year : {1600.0f, 1752.0f, 1976.0f, 2000.0f, 4.0f, 400.0f, 9996.0f}) {
        EXPECT_TRUE(isLeapYear(year)) << year;
    }
    // 1900 divides by 4 and by 100 but not by 400, so it must be refused; 1973 already fails the
    // division by 4.
    for (const float year : {100.0f, 1700.0f, 1800.0f, 1900.0f, 1973.0f, 2100.0f, 1.0f, 9999.0f}) {
        EXPECT_FALSE(isLeapYear(year)) << year;
    }
}

TEST_F(DayCountingTest, PositionWithinTheYear)
{
    struct Case {
        CalendarDate date;
        float dayOfYear;
        // Days after the date up to 31 December, so the two figures add up to the length of the
        // year: 60 + 306 = 366 for 29 February 1976, 60 + 305 = 365 for 1 March 1973.
        float daysLeft;
    };
    // clang-format off
    const Case cases[] = {
        {{1976, 1, 1}, 1, 365},   {{1976, 2, 29}, 60, 306}, {{1976, 3, 1}, 61, 305},
        {{1973, 3, 1}, 60, 305},  {{1973, 2, 28}, 59, 306}, {{1976, 12, 31}, 366, 0},
        {{1973, 12, 31}, 365, 0}, {{1973, 1, 1}, 1, 364},   {{1976, 1, 31}, 31, 335},
        {{1900, 2, 28}, 59, 306}, {{1973, 9, 15}, 258, 107},
    };
    // clang-format on
    for (const Case& testCase : cases) {
        EXPECT_EQ(dayOfYear(state.monthTable, testCase.date), testCase.dayOfYear)
            << ::testing::PrintToString(testCase.date);
        EXPECT_EQ(daysLeftInYear(state.monthTable, testCase.date), testCase.daysLeft)
            << ::testing::PrintToString(testCase.date);
    }
}

struct SpanCase {
    CalendarDate birth;
    CalendarDate chart;
    // Negative when the chart date comes before the birth date, zero when they are the same day.
    float daysLived;
};

void PrintTo(const SpanCase& spanCase, std::ostream* stream)
{
    *stream << "birth ";
    PrintTo(spanCase.birth, stream);
    *stream << ", chart ";
    PrintTo(spanCase.chart, stream);
}

class DaysLived : public testSupport::LoadedMonthTable, public ::testing::TestWithParam<SpanCase> {};

TEST_P(DaysLived, CountsSignedDaysFromBirthToChart)
{
    setDates(GetParam().birth, GetParam().chart);
    computeCounts();
    EXPECT_EQ(state.daysLived, GetParam().daysLived);
}

// Worked example for 28 February 1976: 107 days left in 1973, 365 each for 1974 and 1975, then day
// 59 of 1976, which makes 896.
constexpr CalendarDate birthday{1973, 9, 15};

// clang-format off
INSTANTIATE_TEST_SUITE_P(NearSpans, DaysLived, ::testing::Values(
    SpanCase{birthday, {1973, 9, 15}, 0},
    SpanCase{birthday, {1973, 9, 16}, 1},
    SpanCase{birthday, {1973, 9, 14}, -1},
    SpanCase{birthday, {1972, 9, 15}, -365},
    SpanCase{birthday, {1976, 2, 28}, 896},
    SpanCase{birthday, {1976, 2, 29}, 897},
    SpanCase{birthday, {1976, 3, 1}, 898},
    SpanCase{birthday, {1987, 3, 15}, 4929},
    SpanCase{birthday, {2000, 1, 1}, 9604},
    SpanCase{{1999, 12, 31}, {2000, 1, 1}, 1},
    SpanCase{{1973, 12, 31}, {1974, 1, 1}, 1},
    SpanCase{{1976, 1, 1}, {1976, 2, 29}, 59},
    SpanCase{{1976, 1, 1}, {1976, 3, 1}, 60},
    SpanCase{{1976, 3, 1}, {1976, 1, 1}, -60},
    SpanCase{{1900, 2, 28}, {1900, 3, 1}, 1},
    SpanCase{{2000, 2, 28}, {2000, 3, 1}, 2},
    SpanCase{{1976, 2, 29}, {1977, 3, 1}, 366},
    SpanCase{{1973, 9, 15}, {1973, 10, 14}, 29},
    SpanCase{{1973, 10, 14}, {1973, 9, 15}, -29}));
// clang-format on

// A hundred years apart is still walked year by year; one more takes the
// four-year steps, which must agree with the walk.
// clang-format off
INSTANTIATE_TEST_SUITE_P(CenturySpans, DaysLived, ::testing::Values(
    SpanCase{{1900, 1, 1}, {2000, 1, 1}, 36524},
    SpanCase{{1900, 1, 1}, {2001, 1, 1}, 36890},
    SpanCase{{1899, 12, 31}, {2000, 1, 1}, 36525},
    SpanCase{{1700, 7, 4}, {1987, 10, 1}, 104913},
    SpanCase{{1987, 10, 1}, {1700, 7, 4}, -104913},
    SpanCase{{1799, 6, 1}, {1905, 6, 1}, 38715},
    SpanCase{{1896, 3, 1}, {2004, 2, 29}, 39445},
    SpanCase{{1, 1, 1}, {9999, 12, 31}, 3652058},
    SpanCase{{9999, 12, 31}, {100, 1, 1}, -3615899}));
// clang-format on

struct ReferenceCase {
    CalendarDate chart;
    // Chart years after 1752 count from 14 September 1752, earlier ones from 1 January 100. The
    // count therefore falls from 603745 on 31 December 1752 to 109 on the next day.
    float referenceDayCount;
};

void PrintTo(const ReferenceCase& referenceCase, std::ostream* stream)
{
    PrintTo(referenceCase.chart, stream);
}

class ReferenceDayCount : public testSupport::LoadedMonthTable, public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceDayCount, CountsFromTheReferenceDateOfTheChartYear)
{
    // The birth date is the same for each case, because the expected count depends on the chart
    // date.
    setDates(birthday, GetParam().chart);
    computeCounts();
    EXPECT_EQ(state.referenceDayCount, GetParam().referenceDayCount);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, ReferenceDayCount, ::testing::Values(
    ReferenceCase{{1987, 10, 1}, 85848},
    ReferenceCase{{1973, 9, 15}, 80719},
    ReferenceCase{{1976, 2, 29}, 81616},
    ReferenceCase{{1976, 3, 1}, 81617},
    ReferenceCase{{1753, 1, 1}, 109},
    ReferenceCase{{1905, 6, 1}, 55776},
    ReferenceCase{{1752, 9, 14}, 603637},
    ReferenceCase{{1752, 12, 31}, 603745},
    ReferenceCase{{100, 1, 1}, 0},
    ReferenceCase{{100, 1, 2}, 1}));
// clang-format on

// Only the common-year lengths of January to December take part; the leap
// day is added by rule. Spoiling every other entry must change nothing.
TEST_F(DayCountingTest, ReadsOnlyTheCommonYearMonthsOfTheTable)
{
    // Entries 1 to 12 keep their loaded lengths. A thousand is far from any month length, so a
    // spoilt entry that slipped into a sum would show up in the expected days.
    for (const int index : {0, 13, 14, 15, 16, 17, 26, 27}) {
        state.monthTable.monthLength[static_cast<std::size_t>(index)] = 1000;
    }
    // A span inside one leap year, one that starts on a leap day and crosses the new year, and two
    // of more than a hundred years, which take the four-year steps.
    const SpanCase cases[] = {
        {{1976, 1, 1}, {1976, 12, 31}, 365},
        {{1976, 2, 29}, {1977, 3, 1}, 366},
        {{1700, 7, 4}, {1987, 10, 1}, 104913},
        {{1799, 6, 1}, {1905, 6, 1}, 38715},
    };
    for (const SpanCase& spanCase : cases) {
        setDates(spanCase.birth, spanCase.chart);
        computeCounts();
        EXPECT_EQ(state.daysLived, spanCase.daysLived) << ::testing::PrintToString(spanCase);
    }
}

} // namespace
} // namespace biorhythm
