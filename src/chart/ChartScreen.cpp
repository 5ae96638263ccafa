#include "chart/ChartScreen.h"

#include "app/ProgramState.h"
#include "chart/CalendarStrip.h"
#include "chart/Captions.h"
#include "chart/ChartDatePosition.h"
#include "chart/Curves.h"
#include "chart/LegendAndFrame.h"
#include "platform/ScreenServices.h"

namespace biorhythm {

namespace {

// The frame and curves come after the text; the yellow is what the question
// after the chart is printed in.
constexpr int frameTextColour = 14;

} // namespace

void drawChartScreen(ProgramState& state, ScreenServices& screen)
{
    const ChartDatePosition position = locateChartDate(state);
    placeOnWeekdayLabel(state.calendarData, position.weekdayNumber);
    screen.clearScreen();
    drawCalendarStrip(state, screen, position.monthIndex);
    drawDateMarks(screen);
    drawCaptions(state, screen, position.monthIndex);
    drawLegend(screen);
    screen.setTextColour(frameTextColour);
    drawFrame(screen);
    drawCurves(state, screen);
}

} // namespace biorhythm
