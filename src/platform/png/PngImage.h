#pragma once

#include "platform/screen/Picture.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace biorhythm {

class EmulatedScreen;

// Writes a picture as a PNG to an open stream, which is flushed: a palette
// picture as 16 colours of 4 bits (palette index = colour number), a picture
// of colours as 8-bit RGB. Throws std::runtime_error naming `name` when the
// stream cannot take it.
void writePng(std::FILE* stream, const Picture& picture, const std::string& name);

// Writes a picture to a file; when it cannot, a file already at the path is
// left as it was, and no part of the new one is left anywhere.
void writePngFile(const std::string& path, const Picture& picture);

// Writes a 16-colour palette PNG whose palette index of each pixel is its
// colour number. colourNumbers holds width x height values from 0 to 15,
// row by row; anything else throws std::invalid_argument. A file that cannot
// be written throws std::runtime_error; a file already at the path is then
// left as it was, and no part of the new one is left anywhere.
void writeIndexedPng(const std::string& path, int width, int height, std::span<const std::uint8_t> colourNumbers,
                     const std::array<std::uint32_t, 16>& palette);

// Writes the screen's pixels with its current palette.
void writeScreenPng(const std::string& path, const EmulatedScreen& screen);

} // namespace biorhythm
