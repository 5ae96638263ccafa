/*
 * Turns the two date texts in the program state into a chart on the screen, each step working on
 * what the step before it stored. A refused date leaves as an exception before the drawing, the
 * only step here that puts anything on the screen.
 */
#include "app/ChartPass.h"

#include "app/ProgramState.h"
#include "chart/ChartInput.h"
#include "chart/ChartScreen.h"
#include "dates/CalendarData.h"
#include "dates/DateChecks.h"
#include "dates/DateParsing.h"
#include "dates/DayCounting.h"
#include "platform/services/ScreenServices.h"

namespace biorhythm {

void runChartPass(ProgramState& state, ScreenServices& screen, bool firstPass)
{
    parseDates(state.birthDate, state.chartDate, screen.todayText(), firstPass);
    state.monthTable = loadMonthTable(state.calendarData);
    refuseUnusableDates(state.monthTable, state.birthDate, state.chartDate);
    const DayCounts counts = computeDayCounts(state.monthTable, state.birthDate, state.chartDate);
    state.daysLived = counts.daysLived;
    state.referenceDayCount = counts.referenceDayCount;

    const ChartInput input{
        .birthDate = state.birthDate,
        .chartDate = state.chartDate,
        .monthTable = state.monthTable,
        .daysLived = state.daysLived,
        .referenceDayCount = state.referenceDayCount,
        .bannerText = state.bannerText,
    };
    // askNewChart() places its text and arrows from this column, so it has to be stored before the
    // question is asked.
    state.titleEndColumn = drawChartScreen(input, state.calendarData, screen);
    // Once the curves are drawn, the question after the chart counts its
    // colours up from 0.
    state.colourCounter = 0;
}

} // namespace biorhythm
