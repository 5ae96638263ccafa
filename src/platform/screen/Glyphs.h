#pragma once

#include <array>
#include <cstdint>

namespace biorhythm {

inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 14;

// One character cell: a byte per pixel row, bit 7 the leftmost pixel.
using Glyph = std::array<std::uint8_t, glyphHeight>;

// Generated from the Terminus 8 x 14 font: the glyph of every code page 437
// code (text/CodePage437.h names the character each one shows).
extern const std::array<Glyph, 256> glyphTable;

} // namespace biorhythm
