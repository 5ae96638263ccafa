#pragma once

#include <span>
#include <string>

namespace biorhythm {

// The program's arguments joined by single blanks, leading blanks removed,
// so that `9 15 73` and `"9 15 73"` give the same text.
std::string joinArguments(std::span<const char* const> arguments);

} // namespace biorhythm
