#pragma once

#include "platform/screen/Picture.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace biorhythm {

// Writes a picture as a PNG to an open stream, which is flushed: a palette
// picture as 16 colours of 4 bits (palette index = colour number), a picture
// of colours as 8-bit RGB. Throws std::runtime_error naming `name` when the
// stream cannot take it.
void writePng(std::FILE* stream, const Picture& picture, const std::string& name);

// Writes a picture to a file; when it cannot, a file already at the path is
// left as it was, and no part of the new one is left anywhere.
void writePngFile(const std::string& path, const Picture& picture);

} // namespace biorhythm
