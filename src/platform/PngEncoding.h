#pragma once

#include "platform/screen/Picture.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace biorhythm {

// The bytes of a PNG of the picture: a palette picture as 16 colours of four
// bits a pixel (palette index = colour number), a picture of colours as
// 8-bit RGB. A screen is long runs of one colour and rows that repeat the
// row above, so the compressed stream holds nothing but literal bytes and
// repeats of the pixel before or of the row above, in deflate's fixed
// codes: one pass, no search. Throws std::invalid_argument for a size below
// one pixel or a colour number above 15.
std::vector<std::uint8_t> encodePng(const Picture& picture);

} // namespace biorhythm
