#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace biorhythm {

// The program's character set. Generated with the glyph table from
// tools/cp437.txt: the Unicode character each code page 437 code shows.
// Code 0 shows as a blank but stands for no character.
extern const std::array<char32_t, 256> codePage437;

// The code page 437 code that shows a Unicode character, if any.
std::optional<std::uint8_t> codePage437Code(char32_t character);

} // namespace biorhythm
