#pragma once

#include "dates/DateRefusal.h"

#include <functional>
#include <string>

namespace biorhythm {

class ScreenServices;

// Told the birth date text of every chart once it is on the screen, for a
// display that offers to remember it.
using ChartListener = std::function<void(const std::string& birthDateText)>;

// Told of every date refused, with the reason, as the program goes on to the
// screen that asks again.
using RefusalListener = std::function<void(const DateRefusal& refusal)>;

// The whole program, from the display check to the last answer; returns the
// exit status (0 after "N", 1 after the display-failure screen).
int runProgram(ScreenServices& screen, ChartListener chartListener = {}, RefusalListener refusalListener = {});

} // namespace biorhythm
