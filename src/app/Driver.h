#pragma once

namespace biorhythm {

class ScreenServices;

// The whole program, from the display check to the last answer; returns the
// exit status (0 after "N", 1 after the display-failure screen).
int runProgram(ScreenServices& screen);

} // namespace biorhythm
