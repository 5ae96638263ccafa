/*
 * Encodes a picture to a complete PNG in memory first, and only then hands the bytes to an open
 * stream or to a replacement for the file at a path.
 */
#include "platform/png/PngImage.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FileReplacement.h"
#include "platform/png/PngEncoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace biorhythm {

void writePng(std::FILE* stream, const Picture& picture, const std::string& name)
{
    const std::vector<std::uint8_t> encoded = encodePng(picture);
    makeBinary(stream);
    // The flush belongs to the test, since buffered bytes may fail only on leaving the buffer.
    if (std::fwrite(encoded.data(), 1, encoded.size(), stream) != encoded.size() || std::fflush(stream) != 0) {
        throw std::runtime_error("cannot write " + name + ": " + std::strerror(errno));
    }
}

void writePngFile(const std::string& path, const Picture& picture)
{
    // Encoded first, so that an impossible picture makes no file at all.
    const std::vector<std::uint8_t> encoded = encodePng(picture);
    FileReplacement file(path);
    file.write(encoded);
    file.commit();
}

} // namespace biorhythm
