#include "platform/deflate/DeflateBlock.h"

#include "platform/deflate/HuffmanCode.h"

#include <algorithm>
#include <span>

namespace biorhythm::deflate {

namespace {

// 0-255 literals, 256 the end, 257-285 lengths; 286 and 287 never occur,
// but have fixed codes that the canonical order counts.
constexpr std::size_t literalLengthSymbols = DeflateBlock::literalLengthSymbols;
constexpr std::size_t distanceSymbols = 30;
constexpr std::uint32_t endOfBlock = 256;
constexpr std::uint32_t longestCodeLength = 15;
constexpr std::uint32_t longestCodeLengthCodeLength = 7;

// clang-format off
// RFC 1951 section 3.2.5: the lengths of literal/length symbols 257 to 285,
// and the extra bits that follow each.
constexpr std::array<std::uint16_t, 29> lengthBases = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
    35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> lengthExtraBits = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
    3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same section: the distances of distance symbols 0 to 29.
constexpr std::array<std::uint16_t, distanceSymbols> distanceBases = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, distanceSymbols> distanceExtraBits = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// RFC 1951 section 3.2.7: the order in which the code lengths of the code
// length alphabet are sent.
constexpr std::array<std::uint8_t, 19> codeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// clang-format on

// RFC 1951 section 3.2.6: the fixed code lengths.
constexpr std::array<std::uint8_t, literalLengthSymbols> fixedLiteralLengths = [] {
    std::array<std::uint8_t, literalLengthSymbols> lengths{};
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    }
    return lengths;
}();
constexpr std::array<std::uint8_t, distanceSymbols> fixedDistanceLengths = [] {
    std::array<std::uint8_t, distanceSymbols> lengths{};
    lengths.fill(5);
    return lengths;
}();

std::size_t distanceSymbolOf(std::uint32_t distance)
{
    std::size_t symbol = distanceBases.size() - 1;
    while (distanceBases[symbol] > distance) {
        --symbol;
    }
    return symbol;
}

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

    void add(std::uint8_t symbol, std::uint8_t extra = 0)
    {
        entries[size++] = {symbol, extra};
        ++counts[symbol];
    }
};

CodedLengths runLengthCoded(std::span<const std::uint8_t> lengths)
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

constexpr std::array<std::uint8_t, 19> codeLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

// How a block's symbols are written, and how many bits its header and
// symbols take (the symbols' extra bits left out: they are the same in
// either kind of block).
struct BlockCodes {
    std::array<std::uint8_t, literalLengthSymbols> literalLengths{};
    std::array<std::uint8_t, distanceSymbols> distanceLengths{};
    std::uint64_t bits = 0;
};

std::uint64_t symbolBits(std::span<const std::uint32_t> counts, std::span<const std::uint8_t> lengths)
{
    std::uint64_t bits = 0;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
        bits += std::uint64_t{counts[symbol]} * lengths[symbol];
    }
    return bits;
}

// The lengths trimmed of the unused symbols at the end, down to `fewest`.
std::size_t sentCount(std::span<const std::uint8_t> lengths, std::size_t fewest)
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
    explicit DynamicHeader(const BlockCodes& codes)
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

    std::uint64_t bits() const
    {
        std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * codeLengthCount_;
        for (std::size_t index = 0; index < coded_.size; ++index) {
            const std::uint8_t symbol = coded_.entries[index].symbol;
            bits += std::uint64_t{codeLengthLengths_[symbol]} + codeLengthExtraBits[symbol];
        }
        return bits;
    }

    // After the block's first three bits.
    void write(BitWriter& writer) const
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

// A repeat's distance code with its extra bits.
Code distanceCode(std::span<const Code> codes, std::uint32_t distance)
{
    const std::size_t symbol = distanceSymbolOf(distance);
    const Code code = codes[symbol];
    return {code.bits | ((distance - distanceBases[symbol]) << code.length), code.length + distanceExtraBits[symbol]};
}

} // namespace

const std::array<std::uint16_t, longestRepeat + 1> DeflateBlock::lengthSymbols = [] {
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

DeflateBlock::DeflateBlock(std::span<const std::uint32_t> distances, std::size_t capacity)
    : distanceCount_(std::min(distances.size(), mostDistances)), symbols_(new std::uint16_t[capacity]),
      end_(symbols_.get())
{
    std::copy_n(distances.begin(), distanceCount_, distances_.begin());
}

DeflateBlock::DeflateBlock(std::span<const std::uint32_t> distances, std::span<const std::uint8_t> literalLengths,
                           std::span<const std::uint32_t> distanceModel, BitWriter& writer)
    : distanceCount_(std::min(distances.size(), mostDistances)), end_(nullptr), direct_(&writer)
{
    std::copy_n(distances.begin(), distanceCount_, distances_.begin());
    BlockCodes codes;
    std::copy_n(literalLengths.begin(), std::min(literalLengths.size(), literalLengthSymbols),
                codes.literalLengths.begin());
    // One more repeat from each distance than the model says: each has a
    // code, expected or not.
    std::array<std::uint32_t, distanceSymbols> distanceCounts{};
    for (std::size_t place = 0; place < distanceCount_; ++place) {
        distanceCounts[distanceSymbolOf(distances_[place])] +=
            (place < distanceModel.size() ? distanceModel[place] : 0) + 1;
    }
    huffmanCodeLengths(distanceCounts, longestCodeLength, codes.distanceLengths);
    writer.put({2u << 1, 3}); // a block of its own codes, not the last
    DynamicHeader(codes).write(writer);
    chooseCodes(codes.literalLengths, codes.distanceLengths);
}

void DeflateBlock::chooseCodes(std::span<const std::uint8_t> literalLengths,
                               std::span<const std::uint8_t> distanceLengths)
{
    canonicalCodes(literalLengths, literalCodes_);
    std::array<Code, distanceSymbols> distanceCodes{};
    canonicalCodes(distanceLengths, distanceCodes);
    for (std::uint32_t length = shortestRepeat; length <= longestRepeat; ++length) {
        const std::size_t slot = lengthSymbols[length] - 257u;
        const Code code = literalCodes_[lengthSymbols[length]];
        lengthCodes_[length] = {code.bits | ((length - lengthBases[slot]) << code.length),
                                code.length + lengthExtraBits[slot]};
    }
    for (std::size_t place = 0; place < distanceCount_; ++place) {
        distanceCodes_[place] = distanceCode(distanceCodes, distances_[place]);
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
    if (direct_ != nullptr) {
        writer.put(literalCodes_[endOfBlock]);
        if (last) {
            // Its header could not know it would be the last: an empty
            // block of fixed codes, whose end code is seven 0 bits, is.
            writer.put({1u | (1u << 1), 3 + 7});
        }
        return;
    }
    ++literalCounts_[endOfBlock];
    std::array<std::uint32_t, distanceSymbols> distanceCounts{};
    for (std::size_t place = 0; place < distanceCount_; ++place) {
        distanceCounts[distanceSymbolOf(distances_[place])] += distanceCounts_[place];
    }

    BlockCodes fixed{fixedLiteralLengths, fixedDistanceLengths, 3};
    fixed.bits += symbolBits(literalCounts_, fixed.literalLengths) + symbolBits(distanceCounts, fixed.distanceLengths);
    BlockCodes own;
    huffmanCodeLengths(literalCounts_, longestCodeLength, own.literalLengths);
    huffmanCodeLengths(distanceCounts, longestCodeLength, own.distanceLengths);
    const DynamicHeader header(own);
    own.bits = header.bits() + symbolBits(literalCounts_, own.literalLengths)
               + symbolBits(distanceCounts, own.distanceLengths);

    const bool useOwn = own.bits < fixed.bits;
    const BlockCodes& chosen = useOwn ? own : fixed;
    writer.put({(last ? 1u : 0u) | (useOwn ? 2u << 1 : 1u << 1), 3});
    if (useOwn) {
        header.write(writer);
    }
    chooseCodes(chosen.literalLengths, chosen.distanceLengths);
    const std::array<Code, literalLengthSymbols>& literalCodes = literalCodes_;
    const std::array<Code, longestRepeat + 1>& lengthCodes = lengthCodes_;
    const std::array<Code, mostDistances>& distances = distanceCodes_;

    BitWriter local = writer; // in registers: stores through the output cannot alias it
    for (const std::uint16_t* next = symbols_.get(); next != end_; ++next) {
        const std::uint16_t symbol = *next;
        if (symbol < repeatBase) {
            local.put(literalCodes[symbol]);
            continue;
        }
        // At most 15 + 5 bits of length and 15 + 13 of distance.
        local.put(lengthCodes[(symbol & ((1u << distanceShift) - 1)) - repeatBase], distances[symbol >> distanceShift]);
    }
    local.put(literalCodes[endOfBlock]);
    writer = local;
    forget();
}

} // namespace biorhythm::deflate
