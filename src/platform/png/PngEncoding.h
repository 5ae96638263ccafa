#pragma once

#include "platform/deflate/InstructionSet.h"
#include "platform/screen/Picture.h"

#include <cstdint>
#include <vector>

namespace biorhythm {

// The bytes of a PNG of the picture: a palette picture as 16 colours of four
// bits a pixel (palette index = colour number, the rows as packedColourRow
// gives them), a picture of colours as 8-bit RGB, with a pHYs chunk where
// its pixels are not square. Throws std::invalid_argument for a size below
// one pixel or a palette picture that gives a row no packed colours.
std::vector<std::uint8_t> encodePng(const Picture& picture);

namespace png {

// The same with the inner loops of the given instruction set.
template <deflate::InstructionSet instructions>
std::vector<std::uint8_t> encodePngWith(const Picture& picture);

} // namespace png

} // namespace biorhythm
