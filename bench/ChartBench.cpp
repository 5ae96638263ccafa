#include "app/ProgramState.h"
#include "chart/ChartScreen.h"
#include "dates/CalendarData.h"
#include "dates/DateParsing.h"
#include "dates/DayCounting.h"
#include "platform/Clock.h"
#include "platform/StandardServices.h"
#include "platform/headless/ScriptedBackEnd.h"

#include <benchmark/benchmark.h>

#include <string>

namespace biorhythm {
namespace {

// One whole chart pass into the in-memory screen, from the two date texts to
// the last curve: what a user waits for after typing a date.
void drawWholeChart(benchmark::State& benchmarkState)
{
    ScriptedBackEnd backEnd;
    StandardServices services(backEnd, "", Clock("03-15-1987"));
    services.setGraphicsMode();
    ProgramState programState;
    programState.bannerText = "B i o r h y t h m s";
    programState.birthDate.sourceText = "9-15-73";

    for ([[maybe_unused]] auto iteration : benchmarkState) {
        // Empty: today's date from the clock, as on the first chart.
        programState.chartDate.sourceText.clear();
        parseDates(programState, services, true);
        loadMonthTable(programState.calendarData, programState.monthTable);
        computeDayCounts(programState);
        drawChartScreen(programState, services);
        benchmark::DoNotOptimize(services.screen().pixels().data());
    }
}

BENCHMARK(drawWholeChart);

} // namespace
} // namespace biorhythm
