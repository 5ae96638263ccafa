#pragma once

#include "platform/deflate/BitWriter.h"
#include "platform/deflate/DeflateAlphabet.h"
#include "platform/deflate/PresetCodes.h"
#include "platform/deflate/SymbolCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace biorhythm::deflate {

// The symbols of one deflate block, gathered before it is written, so that
// its codes can be chosen from how often each symbol comes: literal bytes,
// and repeats of earlier bytes from one of a few distances fixed for the
// whole stream (such as the pixel before and the row above), each named by
// its place among them. Written with deflate's fixed
// codes (RFC 1951 section 3.2.6) or with codes of its own (section 3.2.7),
// whichever is shorter.
//
// Or a block in codes chosen before any symbol comes (PresetCodes.h): each
// symbol then goes out as it comes, and none is gathered.
class DeflateBlock {
public:
    static constexpr std::size_t mostDistances = deflate::mostDistances;
    static constexpr std::size_t literalLengthSymbols = deflate::literalLengthSymbols;

    // Up to mostDistances distances, from 1 to longestDistance; room for
    // `capacity` literals and repeats, which are not to be exceeded.
    DeflateBlock(std::span<const std::uint32_t> distances, std::size_t capacity);

    // A block in the codes of `preset`: its header goes into `writer` at
    // once, and every symbol after it; `preset` is read where it is, and it
    // and `writer` must outlive the block.
    DeflateBlock(const PresetCodes& preset, BitWriter& writer);
    DeflateBlock(const PresetCodes&& preset, BitWriter& writer) = delete;

    // The symbols of a block of codes chosen before, put as they come into
    // a copy of the stream's writer, whose fields stay in registers while
    // it is in use (stores through the output could otherwise alias them):
    // the caller takes the copy back with writer().
    class DirectSymbols {
    public:
        DirectSymbols(const SymbolCodes& codes, const BitWriter& writer) : codes_(codes), writer_(writer) {}

        void literal(std::uint8_t byte) { writer_.put(codes_.literals[byte]); }
        void repeat(std::uint32_t length, std::size_t distance)
        {
            writer_.put(codes_.lengths[length], codes_.distances[distance]);
        }
        const BitWriter& writer() const noexcept { return writer_; }

    private:
        const SymbolCodes& codes_;
        BitWriter writer_;
    };

    // For a block of codes chosen before: its symbols, put into a copy of
    // `writer`.
    DirectSymbols directSymbols(const BitWriter& writer) const { return {*presetCodes_, writer}; }

    // For a block that gathers its symbols.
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
    // the same symbols in fixed codes. A block of codes chosen before
    // writes its end code (and, when `last`, an empty last block) and is
    // done with.
    void write(BitWriter& writer, bool last);

    // The most bytes a block of codes chosen before takes for `bytes` bytes
    // with its header, end code and an empty last block: a code is at most
    // 15 bits, its extra bits at most 13, and a repeat covers three bytes or
    // more.
    static std::size_t largestChosenBlock(std::size_t bytes) { return 2 * bytes + headerBytes; }

private:
    static constexpr std::uint32_t repeatBase = 256;
    static constexpr std::uint32_t distanceShift = 10; // above repeatBase + longestRepeat

    // At most 3 + 5 + 5 + 4 bits, 19 code length codes of 3 bits and 318
    // code lengths of at most 7 + 7 bits each, the end code and an empty
    // block.
    static constexpr std::size_t headerBytes = 600;

    void forget();

    std::array<std::uint32_t, mostDistances> distances_{};
    std::size_t distanceCount_;
    // A literal byte as itself, a repeat as repeatBase + its length, the
    // place of its distance above distanceShift.
    std::unique_ptr<std::uint16_t[]> symbols_;
    std::uint16_t* end_;
    std::array<std::uint32_t, 288> literalCounts_{};
    std::array<std::uint32_t, mostDistances> distanceCounts_{};
    // The codes chosen before, where its symbols are put as they come.
    const SymbolCodes* presetCodes_ = nullptr;
};

} // namespace biorhythm::deflate
