#pragma once

#include "chart/ChartInput.h"

namespace biorhythm {

class CalendarData;
class ScreenServices;

// Rows 23 to 25: for each of the 39 days shown, its weekday initial and its
// day number written downwards, two columns per day. The calendar cursor
// must stand on the first day's label. Never ends a line, so nothing scrolls.
void drawCalendarStrip(const ChartInput& input, CalendarData& calendarData, ScreenServices& screen, float monthIndex);

// A box round the chart date's number and a grey dashed line above it, up to
// the upper frame line.
void drawDateMarks(ScreenServices& screen);

} // namespace biorhythm
