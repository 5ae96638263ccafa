#pragma once

#include <span>
#include <string>

namespace biorhythm {

// The program's arguments joined by single blanks, leading blanks removed,
// so that `9 15 73` and `"9 15 73"` give the same text; UTF-8 becomes code
// page 437, so that `9°15°73` reaches the program as three numbers.
std::string joinArguments(std::span<const char* const> arguments);

} // namespace biorhythm
