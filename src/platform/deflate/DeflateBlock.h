#pragma once

#include "platform/deflate/BitWriter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace biorhythm::deflate {

// The lengths and distances of deflate (RFC 1951 section 3.2.5).
inline constexpr std::uint32_t shortestRepeat = 3;
inline constexpr std::uint32_t longestRepeat = 258;
inline constexpr std::size_t longestDistance = 32768;

// The symbols of one deflate block, gathered before it is written, so that
// its codes can be chosen from how often each symbol comes: literal bytes,
// and repeats of earlier bytes from one of a few distances fixed for the
// whole stream (such as the pixel before and the row above), each named by
// its place among them. Written with deflate's fixed
// codes (RFC 1951 section 3.2.6) or with codes of its own (section 3.2.7),
// whichever is shorter.
class DeflateBlock {
public:
    static constexpr std::size_t mostDistances = 4;

    // Up to mostDistances distances, from 1 to longestDistance; room for
    // `capacity` literals and repeats, which are not to be exceeded.
    DeflateBlock(std::span<const std::uint32_t> distances, std::size_t capacity);

    void literal(std::uint8_t byte)
    {
        *end_++ = byte;
        ++literalCounts_[byte];
    }

    // `length` from shortestRepeat to longestRepeat, from the distance in
    // place `distance` of those given.
    void repeat(std::uint32_t length, std::size_t distance)
    {
        *end_++ = static_cast<std::uint16_t>((distance << distanceShift) | (repeatBase + length));
        ++literalCounts_[lengthSymbols[length]];
        ++distanceCounts_[distance];
    }

    // How many literals and repeats are gathered.
    std::size_t size() const noexcept { return static_cast<std::size_t>(end_ - symbols_.get()); }

    // Writes the block with its end code, the last of the stream when
    // `last`, and starts a new one. Its bits are never more than those of
    // the same symbols in fixed codes.
    void write(BitWriter& writer, bool last);

    // Index: a repeat's length; the literal/length symbol that codes it.
    static const std::array<std::uint16_t, longestRepeat + 1> lengthSymbols;

private:
    static constexpr std::uint32_t repeatBase = 256;
    static constexpr std::uint32_t distanceShift = 10; // above repeatBase + longestRepeat

    void forget();

    std::array<std::uint32_t, mostDistances> distances_{};
    std::size_t distanceCount_;
    // A literal byte as itself, a repeat as repeatBase + its length, the
    // place of its distance above distanceShift.
    std::unique_ptr<std::uint16_t[]> symbols_;
    std::uint16_t* end_;
    std::array<std::uint32_t, 288> literalCounts_{};
    std::array<std::uint32_t, mostDistances> distanceCounts_{};
};

} // namespace biorhythm::deflate
