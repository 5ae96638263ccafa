/*
 * Compresses bytes into a zlib stream: a two-byte header, one deflate block and a checksum. At
 * each position the given distances are tried, and the longest repeat is written as a length and
 * distance pair, or else the byte itself as a literal. All block output goes bit by bit through
 * one BitWriter, which must be finished before the checksum is appended, as that starts on a whole
 * byte.
 */
#include "platform/web/Deflate.h"

#include <array>

namespace biorhythm {

namespace {

// Deflate has no length code below 3, so shorter repeats go out as literals.
constexpr std::size_t shortestMatch = 3;
constexpr std::size_t longestMatch = 258;
constexpr std::size_t farthestDistance = 32768;
constexpr std::uint32_t adlerModulus = 65521;

// Least-significant bit first, as deflate packs everything but Huffman codes.
class BitWriter {
public:
    void bits(std::uint32_t value, int count)
    {
        for (int bit = 0; bit < count; ++bit) {
            put((value >> bit) & 1u);
        }
    }

    // Huffman codes go most significant bit first.
    void code(std::uint32_t value, int length)
    {
        for (int bit = length - 1; bit >= 0; --bit) {
            put((value >> bit) & 1u);
        }
    }

    std::vector<std::uint8_t> finish()
    {
        // A part-filled last byte is kept; its unused high bits stay zero.
        if (used_ > 0) {
            bytes_.push_back(current_);
        }
        current_ = 0;
        used_ = 0;
        return std::move(bytes_);
    }

    // Bypasses the bit position, so it fits only while no bits are waiting in current_, as for the
    // header.
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    void put(std::uint32_t bit)
    {
        // used_ is the place of the next bit, from 0 to 7, so bytes fill from the low end.
        current_ = static_cast<std::uint8_t>(current_ | (bit << used_));
        if (++used_ == 8) {
            bytes_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }

    std::vector<std::uint8_t> bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of deflate.
void writeSymbol(BitWriter& out, unsigned symbol)
{
    // The code length depends on the symbol's range: literal 65 is 0x71 in 8 bits, literal 200 is
    // 0x1C8 in 9, and symbol 257 is 1 in 7.
    if (symbol < 144) {
        out.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        out.code(0x190 + (symbol - 144), 9);
    } else if (symbol < 280) {
        out.code(symbol - 256, 7);
    } else {
        out.code(0xC0 + (symbol - 280), 8);
    }
}

// One code covers the values from base upwards; the extra bits carry the distance from base.
struct CodeRange {
    unsigned base = 0;
    int extraBits = 0;
};

// Bases must ascend, for rangeIndex. Length 258 has its own entry without extra bits; being last,
// it wins over 227 with 5 bits.
constexpr std::array<CodeRange, 29> lengthCodes{{
    {3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1},  {13, 1},
    {15, 1},  {17, 1},  {19, 2},  {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3},  {59, 3},
    {67, 4},  {83, 4},  {99, 4},  {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0},
}};

constexpr std::array<CodeRange, 30> distanceCodes{{
    {1, 0},     {2, 0},     {3, 0},     {4, 0},     {5, 1},     {7, 1},     {9, 2},     {13, 2},
    {17, 3},    {25, 3},    {33, 4},    {49, 4},    {65, 5},    {97, 5},    {129, 6},   {193, 6},
    {257, 7},   {385, 7},   {513, 8},   {769, 8},   {1025, 9},  {1537, 9},  {2049, 10}, {3073, 10},
    {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13},
}};

// The last range whose base is at most `value`.
template <std::size_t count>
std::size_t rangeIndex(const std::array<CodeRange, count>& ranges, std::size_t value)
{
    std::size_t index = 0;
    while (index + 1 < ranges.size() && ranges[index + 1].base <= value) {
        ++index;
    }
    return index;
}

// Length 20 at distance 320: length index 12 gives symbol 269 with extra value 1 in 2 bits;
// distance index 16 goes out in 5 bits, then 63 in 7 bits.
void writeMatch(BitWriter& out, std::size_t length, std::size_t distance)
{
    const std::size_t lengthIndex = rangeIndex(lengthCodes, length);
    writeSymbol(out, static_cast<unsigned>(257 + lengthIndex));
    out.bits(static_cast<std::uint32_t>(length - lengthCodes[lengthIndex].base), lengthCodes[lengthIndex].extraBits);
    const std::size_t distanceIndex = rangeIndex(distanceCodes, distance);
    out.code(static_cast<std::uint32_t>(distanceIndex), 5);
    out.bits(static_cast<std::uint32_t>(distance - distanceCodes[distanceIndex].base),
             distanceCodes[distanceIndex].extraBits);
}

std::size_t matchLength(std::span<const std::uint8_t> data, std::size_t position, std::size_t distance)
{
    // A distance beyond the position would read before the start of the data.
    if (distance == 0 || distance > position || distance > farthestDistance) {
        return 0;
    }
    const std::size_t limit = std::min(longestMatch, data.size() - position);
    std::size_t length = 0;
    // The match may run into the bytes it is itself producing: ten equal bytes become one literal
    // and a length of 9 at distance 1.
    while (length < limit && data[position + length] == data[position + length - distance]) {
        ++length;
    }
    return length;
}

std::uint32_t adler32(std::span<const std::uint8_t> data)
{
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    for (const std::uint8_t byte : data) {
        // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half. Empty
        // data gives 1.
        low = (low + byte) % adlerModulus;
        high = (high + low) % adlerModulus;
    }
    return (high << 16) | low;
}

} // namespace

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data,
                                       std::span<const std::size_t> repeatDistances)
{
    BitWriter out;
    // Deflate with a 32 KiB window, no preset dictionary; the check bits
    // make the two bytes a multiple of 31.
    out.bytes() = {0x78, 0x01};
    out.bits(1, 1); // the last block
    out.bits(1, 2); // fixed Huffman codes
    std::size_t position = 0;
    while (position < data.size()) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        for (const std::size_t distance : repeatDistances) {
            const std::size_t length = matchLength(data, position, distance);
            // Strictly greater, so on a tie the distance listed first is kept.
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
        if (bestLength >= shortestMatch) {
            writeMatch(out, bestLength, bestDistance);
            position += bestLength;
        } else {
            writeSymbol(out, data[position]);
            ++position;
        }
    }
    // Symbol 256 ends the block and is needed even for empty data, which gives 03 00 after the
    // header.
    writeSymbol(out, 256);
    std::vector<std::uint8_t> stream = out.finish();
    // Taken over the uncompressed data and appended highest byte first, as zlib requires.
    const std::uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) {
        stream.push_back(static_cast<std::uint8_t>(check >> shift));
    }
    return stream;
}

} // namespace biorhythm
