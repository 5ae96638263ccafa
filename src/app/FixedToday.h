#pragma once

#include <string>
#include <string_view>

namespace biorhythm {

// A date given as today (biorhythm-shot --today), read as the program reads
// a chart date typed on its screens ("3/15/87", "3 15 1987"), as the
// MM-DD-YYYY text a clock gives. A date the program would refuse to chart
// raises its DateRefused, with the reason.
std::string fixedTodayText(std::string_view dateText);

} // namespace biorhythm
