#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The layout of an X11 PCF font file, shared by the reader and by the tests
// that write such files.
namespace biorhythm::pcf {

// The file starts with the signature and the number of tables, followed by
// one table-of-contents entry per table: its type, format word, size and
// offset, each four bytes, least significant byte first.
inline constexpr std::array<std::uint8_t, 4> signature{0x01, 'f', 'c', 'p'};
inline constexpr std::size_t headerBytes = 8;
inline constexpr std::size_t tableEntryBytes = 16;

// Table types of the table of contents.
inline constexpr std::uint32_t acceleratorsTable = 1u << 1;
inline constexpr std::uint32_t metricsTable = 1u << 2;
inline constexpr std::uint32_t bitmapsTable = 1u << 3;
inline constexpr std::uint32_t encodingsTable = 1u << 5;
inline constexpr std::uint32_t bdfAcceleratorsTable = 1u << 8;

// The format word: the high bits say which variant of a table follows, the
// low byte how its numbers and bitmaps are laid out.
inline constexpr std::uint32_t variantMask = 0xFFFFFF00u;
inline constexpr std::uint32_t defaultVariant = 0x00000000u;
inline constexpr std::uint32_t compressedMetricsVariant = 0x00000100u;
inline constexpr std::uint32_t acceleratorsWithInkBoundsVariant = 0x00000100u;
inline constexpr std::uint32_t glyphPadMask = 0x3u;
inline constexpr std::uint32_t mostSignificantByteFirstBit = 0x4u;
inline constexpr std::uint32_t mostSignificantBitFirstBit = 0x8u;
inline constexpr int scanUnitShift = 4;
inline constexpr std::uint32_t scanUnitMask = 0x3u;

// Each value of compressed metrics is one byte, biased by this.
inline constexpr int compressedMetricBias = 0x80;

// The glyph number of a code the encodings table maps to no glyph.
inline constexpr std::uint16_t noGlyph = 0xFFFF;

} // namespace biorhythm::pcf
