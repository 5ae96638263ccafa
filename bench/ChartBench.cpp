#include "chart/ChartInput.h"
#include "chart/ChartScreen.h"
#include "dates/CalendarData.h"
#include "dates/DateFields.h"
#include "dates/DateParsing.h"
#include "dates/DayCounting.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "platform/services/Clock.h"
#include "platform/services/StandardServices.h"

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
    const std::string bannerText = "B i o r h y t h m s";
    DateFields birthDate;
    DateFields chartDate;
    CalendarData calendarData;
    birthDate.sourceText = "9-15-73";

    for ([[maybe_unused]] auto iteration : benchmarkState) {
        // Empty: today's date from the clock, as on the first chart.
        chartDate.sourceText.clear();
        parseDates(birthDate, chartDate, services.todayText(), true);
        const MonthTable monthTable = loadMonthTable(calendarData);
        const DayCounts counts = computeDayCounts(monthTable, birthDate, chartDate);
        const ChartInput input{birthDate, chartDate, monthTable, counts.daysLived, counts.referenceDayCount,
                               bannerText};
        benchmark::DoNotOptimize(drawChartScreen(input, calendarData, services));
        benchmark::DoNotOptimize(services.screen().packedRow(0));
    }
}

BENCHMARK(drawWholeChart);

} // namespace
} // namespace biorhythm
