#include "chart/ChartScreen.h"

#include "chart/CalendarStrip.h"
#include "chart/Captions.h"
#include "chart/ChartDatePosition.h"
#include "chart/Curves.h"
#include "chart/LegendAndFrame.h"
#include "platform/services/ScreenServices.h"

namespace biorhythm {

namespace {

// The frame and curves come after the text; the yellow is what the question
// after the chart is printed in.
constexpr int frameTextColour = 14;

} // namespace

float drawChartScreen(const ChartInput& input, CalendarData& calendarData, ScreenServices& screen)
{
    const ChartDatePosition position = locateChartDate(input.chartDate, input.referenceDayCount);
    placeOnWeekdayLabel(calendarData, position.weekdayNumber);
    screen.clearScreen();
    drawCalendarStrip(input, calendarData, screen, position.monthIndex);
    drawDateMarks(screen);
    const float titleEndColumn = drawCaptions(input, screen, position.monthIndex);
    drawLegend(screen);
    screen.setTextColour(frameTextColour);
    drawFrame(screen);
    drawCurves(input.daysLived, screen);
    return titleEndColumn;
}

} // namespace biorhythm
