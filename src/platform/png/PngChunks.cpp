/*
 * Writes the parts of a PNG straight into a buffer, where each function takes the place to write
 * and returns the first byte after its output, so that calls chain in file order. The room left is
 * not checked here, so the caller must size the buffer beforehand. A chunk's type and data go in
 * first, and its length and CRC follow once the end of the data is known.
 */
#include "platform/png/PngChunks.h"

#include "platform/png/Crc32.h"

#include <algorithm>
#include <cstring>

namespace biorhythm::png {

std::uint8_t* putBigEndian(std::uint8_t* output, std::uint32_t value)
{
    output[0] = static_cast<std::uint8_t>(value >> 24);
    output[1] = static_cast<std::uint8_t>(value >> 16);
    output[2] = static_cast<std::uint8_t>(value >> 8);
    output[3] = static_cast<std::uint8_t>(value);
    return output + 4;
}

std::uint8_t* putSignature(std::uint8_t* output)
{
    constexpr std::uint8_t signature[signatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return std::copy(std::begin(signature), std::end(signature), output);
}

std::uint8_t* beginChunk(std::uint8_t* chunk, const char (&type)[5])
{
    // Leaves out the literal's terminating zero. The four bytes before the type stay unwritten
    // until endChunk fills in the length.
    std::memcpy(chunk + 4, type, 4);
    return chunk + 8;
}

std::uint8_t* endChunk(std::uint8_t* chunk, std::uint8_t* dataEnd)
{
    // The length counts the data alone, but the CRC also covers the type: IHDR's 13 bytes of data
    // give length 13 and a CRC over 17.
    const auto dataSize = static_cast<std::size_t>(dataEnd - (chunk + 8));
    putBigEndian(chunk, static_cast<std::uint32_t>(dataSize));
    return putBigEndian(dataEnd, crc32Of(chunk + 4, 4 + dataSize));
}

std::uint8_t* putImageHeader(std::uint8_t* output, std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                             ColourType colourType)
{
    std::uint8_t* data = beginChunk(output, "IHDR");
    data = putBigEndian(data, width);
    data = putBigEndian(data, height);
    *data++ = bitDepth;
    *data++ = static_cast<std::uint8_t>(colourType);
    *data++ = 0; // deflate
    *data++ = 0; // the five filters of section 9.2
    *data++ = 0; // not interlaced
    return endChunk(output, data);
}

std::uint8_t* putPalette(std::uint8_t* output, std::span<const std::uint32_t> colours)
{
    std::uint8_t* data = beginChunk(output, "PLTE");
    for (const std::uint32_t colour : colours) {
        *data++ = static_cast<std::uint8_t>(colour >> 16);
        *data++ = static_cast<std::uint8_t>(colour >> 8);
        *data++ = static_cast<std::uint8_t>(colour);
    }
    return endChunk(output, data);
}

std::uint8_t* putPixelAspect(std::uint8_t* output, std::uint32_t perUnitX, std::uint32_t perUnitY)
{
    std::uint8_t* data = beginChunk(output, "pHYs");
    data = putBigEndian(data, perUnitX);
    data = putBigEndian(data, perUnitY);
    *data++ = 0; // the unit is unknown
    return endChunk(output, data);
}

std::uint8_t* putImageEnd(std::uint8_t* output)
{
    // With no data, beginChunk's result is also the data's end, so the length is 0.
    return endChunk(output, beginChunk(output, "IEND"));
}

} // namespace biorhythm::png
