#pragma once

#include "platform/screen/PixelGeometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// A line for the notice band: UTF-8, cut short at its end where it is too
// wide, or, for a path, kept whole up to `fixedLength` characters and
// shortened from the left after them, so that a file's name always shows.
struct BandText {
    std::string text;
    std::optional<std::size_t> fixedLength;
    friend bool operator==(const BandText&, const BandText&) = default;
};

// A line of text across the bottom of a full-screen window, where no title
// bar shows it. It is painted over the window's pixels only, never into the
// emulated screen, so that screenshots and the program's own picture stay
// as they are.
//
// The band's rows at the bottom of `output`: the glyphs at a whole scale
// that lets the line fit, with a margin, or 0 when the output is too small
// for even one glyph row.
int noticeBandHeight(PixelSize output, std::size_t characterCount);

// Paints `codePage437Text` (one code a character) light grey on dark blue
// across the bottom noticeBandHeight() rows of `pixels` (0xRRGGBB, rows
// `pitch` pixels apart), cut short where the line is wider than the output.
// `band` in code page 437, shortened as it says to the characters that fit
// across `output` at the smallest glyph scale, margins included.
std::string fittedBandText(const BandText& band, PixelSize output);

void paintNoticeBand(std::string_view codePage437Text, PixelSize output, std::uint32_t* pixels, std::size_t pitch);

} // namespace biorhythm
