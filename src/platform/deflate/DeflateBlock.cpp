/*
 * Writes a block of deflate symbols in whichever of two codes takes fewer bits, the fixed ones or
 * ones built from how often each symbol came. A block given distances gathers symbols and their
 * counts until write, which measures both codes, sends the opening bits, any header and the
 * symbols, then empties the block for reuse. A block given a preset sends its header on
 * construction and gathers nothing, so write has only the ending to add.
 */
#include "platform/deflate/DeflateBlock.h"

#include "platform/deflate/DynamicHeader.h"
#include "platform/deflate/HuffmanCode.h"

#include <algorithm>
#include <span>

namespace biorhythm::deflate {

namespace {

std::uint64_t symbolBits(std::span<const std::uint32_t> counts, std::span<const std::uint8_t> lengths)
{
    std::uint64_t bits = 0;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
        bits += std::uint64_t{counts[symbol]} * lengths[symbol];
    }
    return bits;
}

} // namespace

// Distances past mostDistances are dropped, which keeps the copy inside distances_.
DeflateBlock::DeflateBlock(std::span<const std::uint32_t> distances, std::size_t capacity)
    : distanceCount_(std::min(distances.size(), mostDistances)), symbols_(new std::uint16_t[capacity]),
      end_(symbols_.get())
{
    std::copy_n(distances.begin(), distanceCount_, distances_.begin());
}

DeflateBlock::DeflateBlock(const PresetCodes& preset, BitWriter& writer)
    : distances_(preset.distances), distanceCount_(preset.distanceCount), end_(nullptr), presetCodes_(&preset.codes)
{
    // Four bytes at a time, as the header was written.
    const std::uint8_t* byte = preset.header.data();
    std::uint32_t left = preset.headerBits;
    for (; left >= 32; left -= 32, byte += 4) {
        writer.put({std::uint32_t{byte[0]} | (std::uint32_t{byte[1]} << 8) | (std::uint32_t{byte[2]} << 16)
                        | (std::uint32_t{byte[3]} << 24),
                    32});
    }
    // The tail goes a byte at a time, the last one masked to the bits that count: of 45 header
    // bits, 32 go above, then 8, then 5 under the mask 31.
    for (; left > 0; ++byte) {
        const std::uint32_t bits = std::min<std::uint32_t>(left, 8);
        writer.put({*byte & ((1u << bits) - 1), bits});
        left -= bits;
    }
}

void DeflateBlock::forget()
{
    end_ = symbols_.get();
    literalCounts_.fill(0);
    distanceCounts_.fill(0);
}

void DeflateBlock::write(BitWriter& writer, bool last)
{
    if (presetCodes_ != nullptr) {
        writer.put(presetCodes_->literals[endOfBlock]);
        if (last) {
            // Its header could not know it would be the last: an empty
            // block of fixed codes, whose end code is seven 0 bits, is.
            writer.put({1u | (1u << 1), 3 + 7});
        }
        return;
    }
    // The end code is sent once a block, so it must be counted to get a code of its own and to
    // weigh in both sizes.
    ++literalCounts_[endOfBlock];
    std::array<std::uint32_t, distanceSymbols> distanceCounts{};
    for (std::size_t place = 0; place < distanceCount_; ++place) {
        // Added, not assigned, since two places can share a symbol: distances 5 and 6 are both
        // symbol 4.
        distanceCounts[distanceSymbolOf(distances_[place])] += distanceCounts_[place];
    }

    // Starts at the 3 opening bits, which header.bits() counts too, so the totals compare like for
    // like.
    BlockCodes fixed{fixedLiteralLengths, fixedDistanceLengths, 3};
    fixed.bits += symbolBits(literalCounts_, fixed.literalLengths) + symbolBits(distanceCounts, fixed.distanceLengths);
    BlockCodes own;
    huffmanCodeLengths(literalCounts_, longestCodeLength, own.literalLengths);
    huffmanCodeLengths(distanceCounts, longestCodeLength, own.distanceLengths);
    const DynamicHeader header(own);
    own.bits = header.bits() + symbolBits(literalCounts_, own.literalLengths)
               + symbolBits(distanceCounts, own.distanceLengths);

    // A tie goes to the fixed codes.
    const bool useOwn = own.bits < fixed.bits;
    const BlockCodes& chosen = useOwn ? own : fixed;
    writer.put({(last ? 1u : 0u) | (useOwn ? 2u << 1 : 1u << 1), 3});
    if (useOwn) {
        header.write(writer);
    }
    const SymbolCodes codes =
        symbolCodes(chosen.literalLengths, chosen.distanceLengths, std::span(distances_).first(distanceCount_));
    const std::array<Code, literalLengthSymbols>& literalCodes = codes.literals;
    const std::array<Code, longestRepeat + 1>& lengthCodes = codes.lengths;
    const std::array<Code, mostDistances>& distances = codes.distances;

    BitWriter local = writer; // in registers: stores through the output cannot alias it
    for (const std::uint16_t* next = symbols_.get(); next != end_; ++next) {
        const std::uint16_t symbol = *next;
        // Repeats are stored from 259 up. Length 258 from place 1 is 1024 + 514 = 1538: the low
        // ten bits less 256 give 258, the rest 1.
        if (symbol < repeatBase) {
            local.put(literalCodes[symbol]);
            continue;
        }
        // At most 15 + 5 bits of length and 15 + 13 of distance.
        local.put(lengthCodes[(symbol & ((1u << distanceShift) - 1)) - repeatBase], distances[symbol >> distanceShift]);
    }
    local.put(literalCodes[endOfBlock]);
    // Without this the caller's writer would still stand before the symbols.
    writer = local;
    forget();
}

} // namespace biorhythm::deflate
