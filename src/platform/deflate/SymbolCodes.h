#pragma once

#include "platform/deflate/BitWriter.h"
#include "platform/deflate/DeflateAlphabet.h"
#include "platform/deflate/HuffmanCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace biorhythm::deflate {

// The codes a block's symbols go out in, each ready to be put as it is: a
// literal's, a repeat's length joined with its extra bits, and each of the
// stream's distances joined with its own.
struct SymbolCodes {
    std::array<Code, literalLengthSymbols> literals{};
    std::array<Code, longestRepeat + 1> lengths{};
    std::array<Code, mostDistances> distances{};

    friend constexpr bool operator==(const SymbolCodes&, const SymbolCodes&) = default;
};

// Those of the code lengths `literalLengths` and `distanceLengths`, for the
// distances `distances` (at most mostDistances).
constexpr SymbolCodes symbolCodes(std::span<const std::uint8_t> literalLengths,
                                  std::span<const std::uint8_t> distanceLengths,
                                  std::span<const std::uint32_t> distances)
{
    SymbolCodes codes;
    canonicalCodes(literalLengths, codes.literals);
    std::array<Code, distanceSymbols> distanceCodes{};
    canonicalCodes(distanceLengths, distanceCodes);
    for (std::uint32_t length = shortestRepeat; length <= longestRepeat; ++length) {
        const std::size_t slot = lengthSymbols[length] - 257u;
        const Code code = codes.literals[lengthSymbols[length]];
        codes.lengths[length] = {code.bits | ((length - lengthBases[slot]) << code.length),
                                 code.length + lengthExtraBits[slot]};
    }
    for (std::size_t place = 0; place < distances.size() && place < mostDistances; ++place) {
        codes.distances[place] = distanceCode(distanceCodes, distances[place]);
    }
    return codes;
}

} // namespace biorhythm::deflate
