#include "app/ChartPass.h"

#include "app/ProgramState.h"
#include "chart/ChartScreen.h"
#include "dates/DateChecks.h"
#include "dates/DateParsing.h"
#include "dates/DayCounting.h"

namespace biorhythm {

void runChartPass(ProgramState& state, ScreenServices& screen, bool firstPass)
{
    parseDates(state, screen, firstPass);
    loadMonthTable(state.calendarData, state.monthTable);
    refuseUnusableDates(state);
    computeDayCounts(state);
    drawChartScreen(state, screen);
}

} // namespace biorhythm
