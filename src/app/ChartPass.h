#pragma once

namespace biorhythm {

class ScreenServices;
struct ProgramState;

// One chart from the two date texts: parse, load the month table, refuse
// dates the counts cannot serve, count the days, draw.
void runChartPass(ProgramState& state, ScreenServices& screen, bool firstPass);

} // namespace biorhythm
