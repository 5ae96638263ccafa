#pragma once

#include "chart/ChartInput.h"

namespace biorhythm {

class CalendarData;
class ScreenServices;

// The whole chart screen of the counted dates: calendar strip and date
// marks, captions, legend, frame and curves, on a cleared screen. The
// calendar strip reads its weekday labels through the calendar cursor.
// Returns titleEndColumn, where the title ends, for the question asked
// after the chart.
float drawChartScreen(const ChartInput& input, CalendarData& calendarData, ScreenServices& screen);

} // namespace biorhythm
