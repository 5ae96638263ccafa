#pragma once

#include "PcfFont.h"

#include <cstdint>
#include <string>
#include <vector>

namespace biorhythm {

// Writes small PCF font files in any of the layouts the format allows, so the
// reader can be checked against every byte order, bit order, padding and
// scan unit, and against damaged files.

struct PcfTestGlyph {
    char32_t codepoint = 0;
    GlyphMetrics metrics;
    // bitmapHeight() rows of bitmapWidth() characters, '#' for ink.
    std::vector<std::string> picture;
};

struct PcfFileLayout {
    bool mostSignificantByteFirst = true;
    bool mostSignificantBitFirst = true;
    int glyphPadBytes = 1; // 1, 2, 4 or 8
    int scanUnitBytes = 1; // 1, 2 or 4
    bool compressedMetrics = false;
    // Adds BDF accelerators beside the plain ones, whose ascent is then made
    // one too large: a reader that takes the wrong table shows it.
    bool bdfAccelerators = false;
};

enum class PcfFileFault {
    none,
    badSignature,
    truncatedBitmaps,
    missingEncodings,
    formatDiffersFromContents,
    unknownMetricsFormat,
    glyphNumberTooLarge,
    bitmapOutsideData,
    glyphCountsDiffer,
};

std::vector<std::uint8_t> makePcfFile(const std::vector<PcfTestGlyph>& glyphs, int fontAscent, int fontDescent,
                                      const PcfFileLayout& layout, PcfFileFault fault = PcfFileFault::none);

} // namespace biorhythm
