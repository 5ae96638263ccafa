#pragma once

#include <cstddef>

namespace biorhythm {

// The longest line the program takes, in characters: a line typed at its
// prompts holds no more, and a longer line of "bio" is cut here, the rest
// read as the next line.
inline constexpr std::size_t maximumLineLength = 255;

} // namespace biorhythm
