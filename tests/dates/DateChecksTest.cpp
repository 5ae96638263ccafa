#include "dates/DateChecks.h"

#include "DayCountingFixture.h"
#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace biorhythm {
namespace {

using testSupport::failureOf;

enum class DateRole { birth, chart };

constexpr CalendarDate usableDate{1973, 9, 15};

struct CheckCase {
    CalendarDate date;
    bool accepted;
};

void PrintTo(const CheckCase& checkCase, std::ostream* stream)
{
    *stream << checkCase.date.day << '.' << checkCase.date.month << '.' << checkCase.date.year
            << (checkCase.accepted ? " accepted" : " refused");
}

class DateCheckFixture : public testSupport::LoadedMonthTable {
protected:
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
    const RoleCase cases[] = {
        {DateRole::birth, 0, false}, {DateRole::birth, 1, true},   {DateRole::birth, 99, true},
        {DateRole::chart, 99, false}, {DateRole::chart, 100, true}, {DateRole::chart, 1, false},
    };
    for (const RoleCase& roleCase : cases) {
        EXPECT_EQ(checkWith(roleCase.role, {roleCase.year, 1, 1}), expectedOutcome(roleCase.accepted))
            << (roleCase.role == DateRole::birth ? "birth" : "chart") << " year " << roleCase.year;
    }
}

} // namespace
} // namespace biorhythm
