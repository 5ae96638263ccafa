#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace biorhythm::png {

// The pieces of a PNG file (PNG, Second Edition), each written at `output`
// by a function that returns the end of what it wrote. A chunk is its data's
// length, its type, its data and the CRC-32 of type and data (section 5.3).

inline constexpr std::size_t signatureBytes = 8;
inline constexpr std::size_t chunkFrameBytes = 12; // length, type and check

// The eight bytes that open every PNG (section 5.2).
std::uint8_t* putSignature(std::uint8_t* output);

enum class ColourType : std::uint8_t { rgb = 2, palette = 3 };

// IHDR (section 11.2.2): the size, the bit depth and how pixels are
// stored; deflate, the five standard filters, not interlaced.
std::uint8_t* putImageHeader(std::uint8_t* output, std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                             ColourType colourType);

// PLTE (section 11.2.3): the colours as 0xRRGGBB, 256 at most.
std::uint8_t* putPalette(std::uint8_t* output, std::span<const std::uint32_t> colours);

// pHYs (section 11.3.5.3) with the unit unknown: only the ratio of the two
// counts matters, `perUnitX` pixels across for every `perUnitY` down, so
// a pixel is perUnitY wide against perUnitX high.
std::uint8_t* putPixelAspect(std::uint8_t* output, std::uint32_t perUnitX, std::uint32_t perUnitY);

// A chunk whose data is written by its caller: beginChunk puts its type and
// returns where the data goes; endChunk, given the end of the data, puts
// the length and the check and returns the chunk's end.
std::uint8_t* beginChunk(std::uint8_t* chunk, const char (&type)[5]);
std::uint8_t* endChunk(std::uint8_t* chunk, std::uint8_t* dataEnd);

// IEND (section 11.2.5), the last chunk.
std::uint8_t* putImageEnd(std::uint8_t* output);

std::uint8_t* putBigEndian(std::uint8_t* output, std::uint32_t value);

} // namespace biorhythm::png
