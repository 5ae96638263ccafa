#include "app/ProgramState.h"
#include "dates/CalendarData.h"
#include "dates/DayCounting.h"

#include <benchmark/benchmark.h>

namespace biorhythm {
namespace {

// Day counts over a span of state.range(0) years. The four-year steps keep
// the time growing with a quarter of the span; walking every year would show
// as a fourfold slope between the longer spans.
void computeDayCountsOverSpan(benchmark::State& benchmarkState)
{
    ProgramState programState;
    loadMonthTable(programState.calendarData, programState.monthTable);
    const auto spanYears = static_cast<float>(benchmarkState.range(0));
    programState.birthDate.year = 100;
    programState.birthDate.month = 7;
    programState.birthDate.day = 4;
    programState.chartDate.year = 100 + spanYears;
    programState.chartDate.month = 10;
    programState.chartDate.day = 1;

    for ([[maybe_unused]] auto iteration : benchmarkState) {
        computeDayCounts(programState);
        benchmark::DoNotOptimize(programState.daysLived);
        benchmark::DoNotOptimize(programState.referenceDayCount);
    }
}

BENCHMARK(computeDayCountsOverSpan)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace
} // namespace biorhythm
