#pragma once

#include "platform/deflate/PresetCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace biorhythm::png {

// The deflate codes a screen's colour numbers are written in, chosen before
// from what the screens of charts hold, so that each symbol is coded as the
// encoder finds it. How often each literal/length symbol comes (literal
// bytes of two pixels each, the end code, lengths 257 to 285), summed over
// the screens of five charts of other dates than the road chart's.
extern const std::array<std::uint32_t, 288> screenSymbolCounts;

// The code lengths the compiler makes of those counts (huffmanCodeLengths),
// each count one more so that every symbol has a code.
extern const std::array<std::uint8_t, 288> screenCodeLengths;

// The codes are for pictures of a screen's size or smaller (its 350 rows
// of a filter byte and 320 bytes): an enlarged screen holds longer repeats
// in other proportions, and gathers codes of its own.
inline constexpr std::size_t screenImageBytes = 350 * 321;

// How often a repeat is of the pixel before, of the cell and of the row
// above, in the same screens.
inline constexpr std::array<std::uint32_t, 3> screenDistanceCounts = {2879, 3064, 6564};

// A screen's rows: a filter byte and its 640 pixels, two a byte.
inline constexpr std::size_t screenRowStride = 321;

// Those codes made ready for a screen's rows by the compiler
// (deflate::presetCodes): a run copies them and does not make them.
extern const deflate::PresetCodes screenPresetCodes;

} // namespace biorhythm::png
