#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace biorhythm {

class EmulatedScreen;

// The bytes of the 16-colour palette PNG that biorhythm-shot writes (bit
// depth 4, palette index = colour number), made without libpng so that the
// page can build it. colourNumbers holds width x height values from 0 to
// 15, row by row; anything else throws std::invalid_argument.
std::vector<std::uint8_t> encodeIndexedPng(int width, int height, std::span<const std::uint8_t> colourNumbers,
                                           const std::array<std::uint32_t, 16>& palette);

std::vector<std::uint8_t> encodeScreenPng(const EmulatedScreen& screen);

} // namespace biorhythm
