#pragma once

namespace biorhythm {

class ScreenServices;
struct ProgramState;

// The banner rows and the three caption lines: the charted month, the birth
// date and the days lived. Sets titleEndColumn, which places the question
// asked after the chart. monthIndex is the chart month in the half of the
// month table that fits the chart year.
void drawCaptions(ProgramState& state, ScreenServices& screen, float monthIndex);

} // namespace biorhythm
