#pragma once

#include <cstdio>

namespace biorhythm {

// Makes `stream` (standard output, for a picture written there) pass its
// bytes as they are: Windows would otherwise turn each line feed into a
// carriage return and a line feed. Nothing to do on a POSIX system.
void makeBinary(std::FILE* stream);

} // namespace biorhythm
