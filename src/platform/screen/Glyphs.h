#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace biorhythm {

inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 14;

// One character cell: a byte per pixel row, bit 7 the leftmost pixel.
using Glyph = std::array<std::uint8_t, glyphHeight>;

// Generated at build time from the Terminus 8 x 14 font: the glyph of every
// code page 437 code.
extern const std::array<Glyph, 256> glyphTable;

// Generated with it: the Unicode character each code page 437 code shows.
extern const std::array<char32_t, 256> codePage437;

// The code page 437 code that shows a Unicode character, if any.
std::optional<std::uint8_t> codePage437Code(char32_t character);

} // namespace biorhythm
