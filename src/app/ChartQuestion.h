#pragma once

namespace biorhythm {

class ScreenServices;
struct ProgramState;

enum class ChartAnswer { newChart, end };

// "Chart NEW date (Y/N)?" under the title, with arrows while no key waits;
// every other key reprints it in the next colour.
ChartAnswer askNewChart(ProgramState& state, ScreenServices& screen);

} // namespace biorhythm
