#pragma once

#include "chart/CycleTable.h"

namespace biorhythm {

class ScreenServices;

// The three curves in table order, phased from the days lived.
void drawCurves(float daysLived, ScreenServices& screen);

// One cycle as 39 samples, 16 pixels apart from x = 1, joined by lines in
// the cycle's colour and style. daysLived is that of the chart date.
void drawCurve(const Cycle& cycle, float daysLived, ScreenServices& screen);

} // namespace biorhythm
