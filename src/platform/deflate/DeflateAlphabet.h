#pragma once

#include "platform/deflate/BitWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace biorhythm::deflate {

// The symbols of deflate (RFC 1951 section 3.2.5) and what each codes.
inline constexpr std::uint32_t shortestRepeat = 3;
inline constexpr std::uint32_t longestRepeat = 258;
inline constexpr std::size_t longestDistance = 32768;

// 0-255 literals, 256 the end, 257-285 lengths; 286 and 287 never occur,
// but have fixed codes that the canonical order counts.
inline constexpr std::size_t literalLengthSymbols = 288;
inline constexpr std::size_t distanceSymbols = 30;
inline constexpr std::uint32_t endOfBlock = 256;
inline constexpr std::uint32_t longestCodeLength = 15;
inline constexpr std::uint32_t longestCodeLengthCodeLength = 7;
// The most distances a stream's repeats come from (DeflateBlock.h).
inline constexpr std::size_t mostDistances = 4;

// clang-format off
// The lengths of literal/length symbols 257 to 285, and the extra bits that
// follow each.
inline constexpr std::array<std::uint16_t, 29> lengthBases = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
    35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<std::uint8_t, 29> lengthExtraBits = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
    3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The distances of distance symbols 0 to 29.
inline constexpr std::array<std::uint16_t, distanceSymbols> distanceBases = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<std::uint8_t, distanceSymbols> distanceExtraBits = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// clang-format on

// RFC 1951 section 3.2.6: the fixed code lengths.
inline constexpr std::array<std::uint8_t, literalLengthSymbols> fixedLiteralLengths = [] {
    std::array<std::uint8_t, literalLengthSymbols> lengths{};
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    }
    return lengths;
}();
inline constexpr std::array<std::uint8_t, distanceSymbols> fixedDistanceLengths = [] {
    std::array<std::uint8_t, distanceSymbols> lengths{};
    lengths.fill(5);
    return lengths;
}();

// Index: a repeat's length; the literal/length symbol that codes it.
inline constexpr std::array<std::uint16_t, longestRepeat + 1> lengthSymbols = [] {
    std::array<std::uint16_t, longestRepeat + 1> symbols{};
    std::size_t slot = 0;
    for (std::uint32_t length = shortestRepeat; length <= longestRepeat; ++length) {
        while (slot + 1 < lengthBases.size() && lengthBases[slot + 1] <= length) {
            ++slot;
        }
        symbols[length] = static_cast<std::uint16_t>(257 + slot);
    }
    return symbols;
}();

constexpr std::size_t distanceSymbolOf(std::uint32_t distance)
{
    std::size_t symbol = distanceBases.size() - 1;
    while (distanceBases[symbol] > distance) {
        --symbol;
    }
    return symbol;
}

// A repeat's distance code with its extra bits, in the distance codes `codes`.
constexpr Code distanceCode(std::span<const Code> codes, std::uint32_t distance)
{
    const std::size_t symbol = distanceSymbolOf(distance);
    const Code code = codes[symbol];
    return {code.bits | ((distance - distanceBases[symbol]) << code.length), code.length + distanceExtraBits[symbol]};
}

} // namespace biorhythm::deflate
