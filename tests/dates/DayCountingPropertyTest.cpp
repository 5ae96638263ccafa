#include "dates/DayCounting.h"

#include "DayCountingFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace biorhythm {
namespace {

namespace chrono = std::chrono;

// The civil calendar of <chrono> is the proleptic Gregorian one, which is
// exactly the calendar the counts claim to follow.
class DayCountingAgainstChrono : public testSupport::LoadedMonthTable, public ::testing::Test {
protected:
    static constexpr int pairCount = 20000;
    static constexpr int earliestYear = 100;
    static constexpr int latestYear = 9999;

    // Plain modulo on the raw engine output keeps the sequence the same with
    // every standard library, unlike the distributions.
    int uniform(int lowest, int highest)
    {
        const auto range = static_cast<std::uint32_t>(highest - lowest + 1);
        return lowest + static_cast<int>(engine() % range);
    }

    chrono::year_month_day randomDateInYear(int year)
    {
        const chrono::year chronoYear{year};
        const chrono::month month{static_cast<unsigned>(uniform(1, 12))};
        const unsigned lastDay =
            static_cast<unsigned>(chrono::year_month_day_last{chronoYear, chrono::month_day_last{month}}.day());
        return {chronoYear, month, chrono::day{static_cast<unsigned>(uniform(1, static_cast<int>(lastDay)))}};
    }

    static std::string describe(const chrono::year_month_day& date)
    {
        return std::to_string(static_cast<unsigned>(date.day())) + "."
               + std::to_string(static_cast<unsigned>(date.month())) + "."
               + std::to_string(static_cast<int>(date.year()));
    }

    static CalendarDate toCalendarDate(const chrono::year_month_day& date)
    {
        return {static_cast<float>(static_cast<int>(date.year())),
                static_cast<float>(static_cast<unsigned>(date.month())),
                static_cast<float>(static_cast<unsigned>(date.day()))};
    }

    void expectAgreement(const chrono::year_month_day& birth, const chrono::year_month_day& chart)
    {
        setDates(toCalendarDate(birth), toCalendarDate(chart));
        computeCounts();

        const auto expectedDaysLived = (chrono::sys_days{chart} - chrono::sys_days{birth}).count();
        ASSERT_EQ(state.daysLived, static_cast<float>(expectedDaysLived))
            << "birth " << describe(birth) << ", chart " << describe(chart);

        const bool modern = static_cast<int>(chart.year()) > 1752;
        const chrono::year_month_day referenceDate =
            modern ? chrono::year{1752} / chrono::September / 14 : chrono::year{100} / chrono::January / 1;
        const auto expectedReference = (chrono::sys_days{chart} - chrono::sys_days{referenceDate}).count();
        ASSERT_EQ(state.referenceDayCount, static_cast<float>(expectedReference)) << "chart " << describe(chart);

        // What the calendar strip relies on: the remainder after division by 7
        // is the weekday distance from the reference date's weekday.
        const chrono::weekday referenceWeekday = modern ? chrono::Thursday : chrono::Friday;
        const auto remainder = static_cast<int>(state.referenceDayCount) % 7;
        ASSERT_EQ(chrono::weekday{chrono::sys_days{chart}}, referenceWeekday + chrono::days{remainder})
            << "chart " << describe(chart);
    }

    std::mt19937 engine{19730915};
};

TEST_F(DayCountingAgainstChrono, RandomDatePairsAcrossTheWholeRange)
{
    for (int pair = 0; pair < pairCount; ++pair) {
        const auto birth = randomDateInYear(uniform(earliestYear, latestYear));
        const auto chart = randomDateInYear(uniform(earliestYear, latestYear));
        expectAgreement(birth, chart);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// Spans around a hundred years, where the count switches between the plain
// year walk and the four-year steps, and birth years before 100.
TEST_F(DayCountingAgainstChrono, RandomDatePairsAroundTheCenturySwitch)
{
    for (int pair = 0; pair < pairCount; ++pair) {
        const int birthYear = uniform(1, latestYear);
        const int chartYear = birthYear + uniform(-110, 110);
        if (chartYear < earliestYear || chartYear > latestYear) {
            continue;
        }
        expectAgreement(randomDateInYear(birthYear), randomDateInYear(chartYear));
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace biorhythm
