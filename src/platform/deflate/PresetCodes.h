#pragma once

#include "platform/deflate/BitWriter.h"
#include "platform/deflate/DeflateAlphabet.h"
#include "platform/deflate/DynamicHeader.h"
#include "platform/deflate/HuffmanCode.h"
#include "platform/deflate/SymbolCodes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace biorhythm::deflate {

// A block in codes chosen before its symbols come, made ready to be
// written: the bits of its header, and the codes of its symbols. Made by
// the compiler where the codes are known as the program is built, as a
// screen's are (png/ScreenCode.h), so that a run only copies them.
struct PresetCodes {
    // The header's bits, the first lowest, and how many: 3 + 5 + 5 + 4
    // bits, 19 code length codes of 3 bits and at most 318 code lengths of
    // 7 + 7 bits each, with the eight bytes a BitWriter stores past its end.
    static constexpr std::size_t largestHeaderBytes = (3 + 5 + 5 + 4 + 19 * 3 + 318 * 14 + 7) / 8 + 8;
    std::array<std::uint8_t, largestHeaderBytes> header{};
    std::uint32_t headerBits = 0;
    // The distances the codes are for, and how many of them.
    std::array<std::uint32_t, mostDistances> distances{};
    std::size_t distanceCount = 0;
    SymbolCodes codes;

    // Whether the codes are for repeats from exactly these distances.
    constexpr bool isFor(std::span<const std::uint32_t> others) const
    {
        return others.size() == distanceCount && std::equal(others.begin(), others.end(), distances.begin());
    }

    friend constexpr bool operator==(const PresetCodes&, const PresetCodes&) = default;
};

// The codes of the literal/length code lengths `literalLengths`
// (literalLengthSymbols of them, a complete code in which every symbol that
// may come has one) for repeats from `distances` (up to mostDistances, from
// 1 to longestDistance), each distance expected as often as
// `distanceModel` says (each gets a code, expected or not).
constexpr PresetCodes presetCodes(std::span<const std::uint8_t> literalLengths,
                                  std::span<const std::uint32_t> distances,
                                  std::span<const std::uint32_t> distanceModel)
{
    PresetCodes preset;
    preset.distanceCount = std::min(distances.size(), mostDistances);
    std::copy_n(distances.begin(), preset.distanceCount, preset.distances.begin());
    BlockCodes codes;
    std::copy_n(literalLengths.begin(), std::min(literalLengths.size(), literalLengthSymbols),
                codes.literalLengths.begin());
    // One more repeat from each distance than the model says.
    std::array<std::uint32_t, distanceSymbols> distanceCounts{};
    for (std::size_t place = 0; place < preset.distanceCount; ++place) {
        distanceCounts[distanceSymbolOf(preset.distances[place])] +=
            (place < distanceModel.size() ? distanceModel[place] : 0) + 1;
    }
    huffmanCodeLengths(distanceCounts, longestCodeLength, codes.distanceLengths);
    BitWriter writer(preset.header.data());
    writer.put({2u << 1, 3}); // a block of its own codes, not the last
    DynamicHeader(codes).write(writer);
    const auto wholeBytes = static_cast<std::uint32_t>(writer.position() - preset.header.data());
    preset.headerBits = 8 * wholeBytes + writer.pendingBits();
    writer.finish();
    preset.codes = symbolCodes(codes.literalLengths, codes.distanceLengths,
                               std::span(preset.distances).first(preset.distanceCount));
    return preset;
}

} // namespace biorhythm::deflate
