#pragma once

#include "dates/DateRefusal.h"

#include <string>
#include <string_view>

namespace biorhythm {

// The line a refused date gets on standard error:
//     PROGRAM: cannot chart "TEXT": REASON
// with the text as the terminal shows it, its control bytes escaped.
std::string refusalMessage(std::string_view programName, const DateRefusal& refusal);

} // namespace biorhythm
