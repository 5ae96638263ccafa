/*
 * Checks which birth and chart dates are refused before days are counted, and what the refusal
 * says. The shared fixture puts the date under test in one role and a usable date in the other, so
 * an outcome can be put down to a single date. Parameterised cases cover the rules common to both
 * roles, and a separate test covers the lower year limit, where the roles differ. The last test
 * reads the role, source text and reason carried by the exception, which also shows the order of
 * the checks.
 */
#include "dates/DateChecks.h"

#include "dates/DateRefusal.h"

#include "DayCountingFixture.h"
#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace biorhythm {
namespace {

using testSupport::failureOf;

// The members are given as year, month, day, unlike the month, day, year order of the date texts.
// The date has to pass in both roles, since it fills whichever one is not under test.
constexpr CalendarDate usableDate{1973, 9, 15};

struct CheckCase {
    CalendarDate date;
    bool accepted;
};

// GoogleTest finds this overload by its name and argument type and uses it to show the parameter
// when a case fails.
void PrintTo(const CheckCase& checkCase, std::ostream* stream)
{
    *stream << checkCase.date.day << '.' << checkCase.date.month << '.' << checkCase.date.year
            << (checkCase.accepted ? " accepted" : " refused");
}

class DateCheckFixture : public testSupport::LoadedMonthTable {
protected:
    // The outcome is empty when both dates pass. Since the other date is usable, a failure code
    // can only come from the date handed in.
    std::optional<FailureCode> checkWith(DateRole role, const CalendarDate& date)
    {
        if (role == DateRole::birth) {
            setDates(date, usableDate);
        } else {
            setDates(usableDate, date);
        }
        return failureOf([this] { refuseUnusableDates(state.monthTable, state.birthDate, state.chartDate); });
    }

    static std::optional<FailureCode> expectedOutcome(bool accepted)
    {
        return accepted ? std::nullopt : std::optional{FailureCode::invalidArgument};
    }
};

// Rules that hold for both dates alike, checked on each in turn.
class BothDates : public DateCheckFixture, public ::testing::TestWithParam<CheckCase> {};

TEST_P(BothDates, RefusesWhatTheCountCannotTake)
{
    const CheckCase& checkCase = GetParam();
    EXPECT_EQ(checkWith(DateRole::birth, checkCase.date), expectedOutcome(checkCase.accepted)) << "birth";
    EXPECT_EQ(checkWith(DateRole::chart, checkCase.date), expectedOutcome(checkCase.accepted)) << "chart";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Months, BothDates, ::testing::Values(
    CheckCase{{1973, 1, 15}, true},
    CheckCase{{1973, 12, 15}, true},
    CheckCase{{1973, 0, 15}, false},
    CheckCase{{1973, 13, 15}, false},
    CheckCase{{1973, 1.5f, 15}, false},
    CheckCase{{1973, -1, 15}, false}));

// The last day allowed comes from the month table half that fits the year. February 29 passes in
// 1976 and in 2000, which is divisible by 400, but not in 1900, which is divisible by 100 only.
INSTANTIATE_TEST_SUITE_P(Days, BothDates, ::testing::Values(
    CheckCase{{1973, 1, 1}, true},
    CheckCase{{1973, 1, 31}, true},
    CheckCase{{1973, 1, 0}, false},
    CheckCase{{1973, 1, 32}, false},
    CheckCase{{1973, 1, 1.5f}, false},
    CheckCase{{1973, 4, 30}, true},
    CheckCase{{1973, 4, 31}, false},
    CheckCase{{1973, 2, 28}, true},
    CheckCase{{1973, 2, 29}, false},
    CheckCase{{1976, 2, 29}, true},
    CheckCase{{1976, 2, 30}, false},
    CheckCase{{1900, 2, 29}, false},
    CheckCase{{2000, 2, 29}, true},
    CheckCase{{1973, 12, 31}, true},
    CheckCase{{1976, 12, 32}, false}));

// Year 100 is the lowest that both roles take, so it can stand in this shared list; lower years
// are tested by role. As a chart date it also lies long before the 1973 birth date and is still
// accepted: the two dates need not be in order.
INSTANTIATE_TEST_SUITE_P(Years, BothDates, ::testing::Values(
    CheckCase{{1973.5f, 9, 15}, false},
    CheckCase{{100, 1, 1}, true},
    CheckCase{{9999, 12, 31}, true},
    CheckCase{{10000, 1, 1}, false},
    CheckCase{{1e30f, 1, 1}, false},
    CheckCase{{-1973, 9, 15}, false}));
// clang-format on

class YearBounds : public DateCheckFixture, public ::testing::Test {};

TEST_F(YearBounds, BirthYearsStartAtOneAndChartYearsAtAHundred)
{
    struct RoleCase {
        DateRole role;
        float year;
        bool accepted;
    };
    // Years 1 and 99 are the telling ones: a birth date may have them and a chart date may not.
    // Year 0 is refused for a birth date and year 100 accepted for a chart date, which pins both
    // limits from either side.
    const RoleCase cases[] = {
        {DateRole::birth, 0, false},  {DateRole::birth, 1, true},   {DateRole::birth, 99, true},
        {DateRole::chart, 99, false}, {DateRole::chart, 100, true}, {DateRole::chart, 1, false},
    };
    for (const RoleCase& roleCase : cases) {
        EXPECT_EQ(checkWith(roleCase.role, {roleCase.year, 1, 1}), expectedOutcome(roleCase.accepted))
            << (roleCase.role == DateRole::birth ? "birth" : "chart") << " year " << roleCase.year;
    }
}

class RefusalReasons : public DateCheckFixture, public ::testing::Test {
protected:
    // The refusal of the dates given, the birth date named "birth text" and
    // the chart date "chart text"; nothing when both are usable.
    std::optional<DateRefusal> refusalOf(const CalendarDate& birth, const CalendarDate& chart)
    {
        setDates(birth, chart);
        state.birthDate.sourceText = "birth text";
        state.chartDate.sourceText = "chart text";
        // Only a refusal is caught here. An exception of another type leaves the helper and fails
        // the test instead of passing for a usable pair.
        try {
            refuseUnusableDates(state.monthTable, state.birthDate, state.chartDate);
        } catch (const DateRefused& refused) {
            EXPECT_EQ(refused.code(), FailureCode::invalidArgument);
            return refused.refusal();
        }
        return std::nullopt;
    }
};

TEST_F(RefusalReasons, NameTheFirstDateRefusedAndWhyInPlainWords)
{
    struct ReasonCase {
        CalendarDate birth;
        CalendarDate chart;
        DateRole role;
        const char* reason;
    };
    // clang-format off
    const ReasonCase cases[] = {
        {usableDate, {1987, 2, 30}, DateRole::chart, "February 1987 has 28 days"},
        {usableDate, {1988, 2, 30}, DateRole::chart, "February 1988 has 29 days"},
        {usableDate, {1900, 2, 29}, DateRole::chart, "February 1900 has 28 days"},
        {{1973, 4, 31}, usableDate, DateRole::birth, "April 1973 has 30 days"},
        {usableDate, {1973, 13, 45}, DateRole::chart, "there is no month 13"},
        {{1973, 0, 1}, usableDate, DateRole::birth, "there is no month 0"},
        {usableDate, {1973, 1.5f, 1}, DateRole::chart, "the month is not a whole number"},
        {usableDate, {1973, 1, 0}, DateRole::chart, "there is no day 0"},
        {usableDate, {1973, 1, 2.5f}, DateRole::chart, "the day is not a whole number"},
        {usableDate, {1973.5f, 9, 15}, DateRole::chart, "the year is not a whole number"},
        {usableDate, {12000, 1, 1}, DateRole::chart, "year 12000 is beyond 9999"},
        {{0, 1, 1}, usableDate, DateRole::birth, "year 0 is before 1"},
        {usableDate, {99, 1, 1}, DateRole::chart, "year 99 is before 100"},
        // The year first: a month's length depends on it.
        {usableDate, {12000, 13, 40}, DateRole::chart, "year 12000 is beyond 9999"},
        // The birth date first.
        {{1973, 13, 1}, {1987, 2, 30}, DateRole::birth, "there is no month 13"},
    };
    // clang-format on
    for (const ReasonCase& reasonCase : cases) {
        // Where several parts are wrong, the reason shows which was checked first: 13/45 is
        // refused for its month and 12000/13/40 for its year. With both dates wrong, only the
        // birth date is reported.
        const std::optional<DateRefusal> refusal = refusalOf(reasonCase.birth, reasonCase.chart);
        ASSERT_TRUE(refusal.has_value()) << reasonCase.reason;
        EXPECT_EQ(refusal->role, reasonCase.role) << reasonCase.reason;
        EXPECT_EQ(refusal->text, reasonCase.role == DateRole::birth ? "birth text" : "chart text") << reasonCase.reason;
        EXPECT_EQ(refusal->reason, reasonCase.reason);
    }
    // The counterpart of the refused February 30, 1988: the 29th exists in that leap year, so no
    // refusal may come back.
    EXPECT_FALSE(refusalOf(usableDate, {1988, 2, 29}).has_value());
}

} // namespace
} // namespace biorhythm
