#pragma once

#include "chart/ChartInput.h"

namespace biorhythm {

class ScreenServices;

// The banner rows and the three caption lines: the charted month, the birth
// date and the days lived. Returns titleEndColumn, the column the title ends
// in, which places the question asked after the chart. monthIndex is the
// chart month in the half of the month table that fits the chart year.
float drawCaptions(const ChartInput& input, ScreenServices& screen, float monthIndex);

} // namespace biorhythm
