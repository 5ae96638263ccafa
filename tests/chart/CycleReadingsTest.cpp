#include "chart/CycleReadings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace biorhythm {
namespace {

// The curve's sine at a sample column, worked out on its own from the
// closed form of the curve as in CurvesTest: the phase from a whole-number
// remainder, everything in double.
double closedFormSine(long long daysLived, int lengthDays, int column)
{
    long long remainder = (daysLived - 7) % lengthDays;
    if (remainder < 0) {
        remainder += lengthDays;
    }
    const double fraction = static_cast<double>(remainder) / lengthDays;
    return std::sin(6.2 * (fraction + 39.0 * column / (610.0 * lengthDays)));
}

// The chart date is the eighth day shown: the sample at column 113, the
// next day's at 129.
constexpr int chartDateColumn = 113;
constexpr int nextDayColumn = 129;
// Single-precision working values may move a sine by this much.
constexpr double tolerance = 2e-5;

// Every cycle, over day counts from before birth to beyond ten thousand,
// reads as its own curve's samples say: the level, the way it goes, and a
// critical day exactly where the curve meets or crosses its mid line.
TEST(CycleReadings, FollowTheClosedFormOfEachCurveOnTheChartDate)
{
    int criticalDays = 0;
    int otherDays = 0;
    for (long long daysLived = -400; daysLived <= 12000; daysLived += 7) {
        const CycleReadings readings = readCycles(static_cast<float>(daysLived));
        for (std::size_t index = 0; index < readings.size(); ++index) {
            const CycleReading& reading = readings[index];
            const Cycle& cycle = cycleTable[index];
            const auto length = static_cast<int>(cycle.lengthDays);
            const double today = closedFormSine(daysLived, length, chartDateColumn);
            const double tomorrow = closedFormSine(daysLived, length, nextDayColumn);
            const std::string context = std::string(cycle.caption) + " at " + std::to_string(daysLived) + " days";
            EXPECT_EQ(reading.caption, cycle.caption) << context;
            EXPECT_NEAR(reading.level, today, tolerance) << context;
            if (std::abs(tomorrow - today) > tolerance) {
                EXPECT_EQ(reading.rising, tomorrow > today) << context;
            }
            if (std::abs(today) > tolerance && std::abs(tomorrow) > tolerance) {
                const bool crosses = (today < 0) != (tomorrow < 0);
                EXPECT_EQ(reading.critical, crosses) << context;
                ++(crosses ? criticalDays : otherDays);
            }
        }
    }
    // The table of day counts meets both kinds of day.
    EXPECT_GT(criticalDays, 100);
    EXPECT_GT(otherDays, 1000);
}

} // namespace
} // namespace biorhythm
