#pragma once

#include "platform/screen/PixelGeometry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace biorhythm {

// The colours of what the window paints over its picture (the notice band,
// the help): the program's own light grey on its blue.
inline constexpr std::uint32_t windowTextColour = 0xAAAAAA;
inline constexpr std::uint32_t windowTextBackground = 0x0000AA;

// Paints `codePage437Text` (one code a character) in windowTextColour with
// its top left corner at (left, top), each glyph pixel scale x scale, into
// `pixels` (0xRRGGBB, rows `pitch` pixels apart, `output` in size); what
// falls outside `output` is left out. Only the lit pixels are painted.
void paintWindowText(std::string_view codePage437Text, int left, int top, int scale, PixelSize output,
                     std::uint32_t* pixels, std::size_t pitch);

// Fills the rectangle, cut to `output`, with `colour`.
void fillWindowRectangle(PixelRectangle rectangle, std::uint32_t colour, PixelSize output, std::uint32_t* pixels,
                         std::size_t pitch);

} // namespace biorhythm
