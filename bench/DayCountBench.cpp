#include "dates/CalendarData.h"
#include "dates/DateFields.h"
#include "dates/DayCounting.h"

#include <benchmark/benchmark.h>

namespace biorhythm {
namespace {

// Day counts over a span of state.range(0) years. The four-year steps keep
// the time growing with a quarter of the span; walking every year would show
// as a fourfold slope between the longer spans.
void computeDayCountsOverSpan(benchmark::State& benchmarkState)
{
    CalendarData calendarData;
    const MonthTable monthTable = loadMonthTable(calendarData);
    const auto spanYears = static_cast<float>(benchmarkState.range(0));
    DateFields birthDate;
    birthDate.year = 100;
    birthDate.month = 7;
    birthDate.day = 4;
    DateFields chartDate;
    chartDate.year = 100 + spanYears;
    chartDate.month = 10;
    chartDate.day = 1;

    for ([[maybe_unused]] auto iteration : benchmarkState) {
        const DayCounts counts = computeDayCounts(monthTable, birthDate, chartDate);
        benchmark::DoNotOptimize(counts.daysLived);
        benchmark::DoNotOptimize(counts.referenceDayCount);
    }
}

BENCHMARK(computeDayCountsOverSpan)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace
} // namespace biorhythm
