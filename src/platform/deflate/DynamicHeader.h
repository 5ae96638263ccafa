#pragma once

#include "platform/deflate/BitWriter.h"
#include "platform/deflate/DeflateAlphabet.h"
#include "platform/deflate/HuffmanCode.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace biorhythm::deflate {

// RFC 1951 section 3.2.7: the order in which the code lengths of the code
// length alphabet are sent.
inline constexpr std::array<std::uint8_t, 19> codeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};

// The block's code lengths run-length coded with symbols 16 (the length
// before, 3 to 6 times), 17 (zero, 3 to 10 times) and 18 (zero, 11 to 138
// times), each with its extra bits (RFC 1951 section 3.2.7).
struct CodedLengths {
    struct Entry {
        std::uint8_t symbol;
        std::uint8_t extra;
    };
    std::array<Entry, literalLengthSymbols + distanceSymbols> entries{};
    std::size_t size = 0;
    std::array<std::uint32_t, 19> counts{};

    constexpr void add(std::uint8_t symbol, std::uint8_t extra = 0)
    {
        entries[size++] = {symbol, extra};
        ++counts[symbol];
    }
};

constexpr CodedLengths runLengthCoded(std::span<const std::uint8_t> lengths)
{
    CodedLengths coded;
    std::size_t index = 0;
    while (index < lengths.size()) {
        const std::uint8_t length = lengths[index];
        std::size_t run = 1;
        while (index + run < lengths.size() && lengths[index + run] == length) {
            ++run;
        }
        index += run;
        if (length == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138)) {
                coded.add(18, static_cast<std::uint8_t>(std::min<std::size_t>(run, 138) - 11));
            }
            if (run >= 3) {
                coded.add(17, static_cast<std::uint8_t>(run - 3));
                run = 0;
            }
        } else {
            coded.add(length);
            --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6)) {
                coded.add(16, static_cast<std::uint8_t>(std::min<std::size_t>(run, 6) - 3));
            }
        }
        for (; run > 0; --run) {
            coded.add(length);
        }
    }
    return coded;
}

inline constexpr std::array<std::uint8_t, 19> codeLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                     0, 0, 0, 0, 0, 0, 2, 3, 7};

// How a block's symbols are written, and how many bits its header and
// symbols take (the symbols' extra bits left out: they are the same in
// either kind of block).
struct BlockCodes {
    std::array<std::uint8_t, literalLengthSymbols> literalLengths{};
    std::array<std::uint8_t, distanceSymbols> distanceLengths{};
    std::uint64_t bits = 0;
};

// The lengths trimmed of the unused symbols at the end, down to `fewest`.
constexpr std::size_t sentCount(std::span<const std::uint8_t> lengths, std::size_t fewest)
{
    std::size_t count = lengths.size();
    while (count > fewest && lengths[count - 1] == 0) {
        --count;
    }
    return count;
}

// The header of a block of its own codes (RFC 1951 section 3.2.7): how
// many codes of each alphabet, the code of the code lengths, then the code
// lengths in it.
class DynamicHeader {
public:
    constexpr explicit DynamicHeader(const BlockCodes& codes)
    {
        literalCount_ = sentCount(codes.literalLengths, 257);
        distanceCount_ = sentCount(codes.distanceLengths, 1);
        std::array<std::uint8_t, literalLengthSymbols + distanceSymbols> all{};
        std::copy_n(codes.literalLengths.begin(), literalCount_, all.begin());
        std::copy_n(codes.distanceLengths.begin(), distanceCount_, all.begin() + literalCount_);
        coded_ = runLengthCoded(std::span(all).first(literalCount_ + distanceCount_));
        huffmanCodeLengths(coded_.counts, longestCodeLengthCodeLength, codeLengthLengths_);
        canonicalCodes(codeLengthLengths_, codeLengthCodes_);
        codeLengthCount_ = 19;
        while (codeLengthCount_ > 4 && codeLengthLengths_[codeLengthOrder[codeLengthCount_ - 1]] == 0) {
            --codeLengthCount_;
        }
    }

    constexpr std::uint64_t bits() const
    {
        std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * codeLengthCount_;
        for (std::size_t index = 0; index < coded_.size; ++index) {
            const std::uint8_t symbol = coded_.entries[index].symbol;
            bits += std::uint64_t{codeLengthLengths_[symbol]} + codeLengthExtraBits[symbol];
        }
        return bits;
    }

    // After the block's first three bits.
    constexpr void write(BitWriter& writer) const
    {
        writer.put({static_cast<std::uint32_t>(literalCount_ - 257), 5});
        writer.put({static_cast<std::uint32_t>(distanceCount_ - 1), 5});
        writer.put({static_cast<std::uint32_t>(codeLengthCount_ - 4), 4});
        for (std::size_t index = 0; index < codeLengthCount_; ++index) {
            writer.put({codeLengthLengths_[codeLengthOrder[index]], 3});
        }
        for (std::size_t index = 0; index < coded_.size; ++index) {
            const CodedLengths::Entry entry = coded_.entries[index];
            const Code code = codeLengthCodes_[entry.symbol];
            writer.put({code.bits | (std::uint32_t{entry.extra} << code.length),
                        code.length + codeLengthExtraBits[entry.symbol]});
        }
    }

private:
    std::size_t literalCount_ = 0;
    std::size_t distanceCount_ = 0;
    std::size_t codeLengthCount_ = 0;
    CodedLengths coded_;
    std::array<std::uint8_t, 19> codeLengthLengths_{};
    std::array<Code, 19> codeLengthCodes_{};
};

} // namespace biorhythm::deflate
