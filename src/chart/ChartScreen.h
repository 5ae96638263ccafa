#pragma once

namespace biorhythm {

class ScreenServices;
struct ProgramState;

// The whole chart screen of the counted dates: calendar strip and date
// marks, captions, legend, frame and curves, on a cleared screen.
void drawChartScreen(ProgramState& state, ScreenServices& screen);

} // namespace biorhythm
