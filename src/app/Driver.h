#pragma once

#include <functional>
#include <string>

namespace biorhythm {

class ScreenServices;

// Told the birth date text of every chart once it is on the screen, for a
// display that offers to remember it.
using ChartListener = std::function<void(const std::string& birthDateText)>;

// The whole program, from the display check to the last answer; returns the
// exit status (0 after "N", 1 after the display-failure screen).
int runProgram(ScreenServices& screen, ChartListener chartListener = {});

} // namespace biorhythm
