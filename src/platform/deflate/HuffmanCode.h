#pragma once

#include "platform/deflate/BitWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Defined here, for the compiler to run as well: the codes of blocks known
// before the program runs are made as it is built (PresetCodes.h).

namespace biorhythm::deflate {

namespace detail {

inline constexpr std::size_t mostSymbols = 288;
inline constexpr std::uint32_t longestAnyLength = 15;

constexpr std::uint32_t reversed(std::uint32_t code, std::uint32_t length)
{
    std::uint32_t result = 0;
    for (std::uint32_t bit = 0; bit < length; ++bit) {
        result = (result << 1) | ((code >> bit) & 1u);
    }
    return result;
}

// The arrays below are kept small, left unset where each place is written
// before it is read, and the symbols sorted with no buffer from the heap: a
// short run pays a page fault for each fresh page of stack or heap it meets.
using SymbolOrder = std::array<std::uint16_t, mostSymbols>;
using NodeValues = std::array<std::uint64_t, 2 * mostSymbols>;
using LengthCounts = std::array<std::uint32_t, longestAnyLength + 1>;

// The symbols seen, least seen first and, among those seen as often, in
// their own order; how many there are.
constexpr std::size_t seenInOrder(std::span<const std::uint32_t> counts, SymbolOrder& seen)
{
    std::size_t used = 0;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
        if (counts[symbol] != 0) {
            seen[used++] = static_cast<std::uint16_t>(symbol);
        }
    }
    std::sort(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(used),
              [counts](std::uint16_t left, std::uint16_t right) {
                  return counts[left] != counts[right] ? counts[left] < counts[right] : left < right;
              });
    return used;
}

// Huffman's construction with two queues: the leaves in order of count,
// and the joined nodes, which are made in order of weight too. Node used + k
// is the k-th joined node; parent[] links every node to the one it was
// joined into. Gives each of the `used` leaves' depths from the root in
// `depth`, which holds the weights until then.
constexpr void leafDepths(std::span<const std::uint32_t> counts, const SymbolOrder& seen, std::size_t used,
                          NodeValues& depth)
{
    NodeValues& weight = depth;
    std::array<std::uint16_t, 2 * mostSymbols> parent;
    for (std::size_t leaf = 0; leaf < used; ++leaf) {
        weight[leaf] = counts[seen[leaf]];
    }
    std::size_t nextLeaf = 0;
    std::size_t nextJoined = used;
    std::size_t joinedEnd = used;
    const auto takeLightest = [&] {
        if (nextLeaf < used && (nextJoined == joinedEnd || weight[nextLeaf] <= weight[nextJoined])) {
            return nextLeaf++;
        }
        return nextJoined++;
    };
    for (std::size_t join = 0; join + 1 < used; ++join) {
        const std::size_t first = takeLightest();
        const std::size_t second = takeLightest();
        weight[joinedEnd] = weight[first] + weight[second];
        parent[first] = static_cast<std::uint16_t>(joinedEnd);
        parent[second] = static_cast<std::uint16_t>(joinedEnd);
        ++joinedEnd;
    }
    // Depths from the root (the last node) down, in the weights' places,
    // which are no longer needed: a node is made after its children, so it
    // is reached first going backwards.
    const std::size_t root = joinedEnd - 1;
    depth[root] = 0;
    for (std::size_t node = root; node-- > 0;) {
        depth[node] = depth[parent[node]] + 1;
    }
}

// How many codes of each length; those too long are cut to the longest
// allowed, then codes are lengthened until the lengths fit a code again
// (Kraft's sum exactly one), each step taking one code at the longest length
// away and splitting a shorter one in two.
constexpr LengthCounts limitedLengthCounts(const NodeValues& depth, std::size_t used, std::uint32_t longestLength)
{
    LengthCounts ofLength{};
    for (std::size_t leaf = 0; leaf < used; ++leaf) {
        ++ofLength[static_cast<std::size_t>(std::min<std::uint64_t>(depth[leaf], longestLength))];
    }
    std::uint64_t kraft = 0; // in units of 2^-longestLength
    for (std::uint32_t length = 1; length <= longestLength; ++length) {
        kraft += std::uint64_t{ofLength[length]} << (longestLength - length);
    }
    while (kraft > (std::uint64_t{1} << longestLength)) {
        --ofLength[longestLength];
        for (std::uint32_t length = longestLength - 1; length > 0; --length) {
            if (ofLength[length] != 0) {
                --ofLength[length];
                ofLength[length + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    return ofLength;
}

} // namespace detail

// The code lengths of a Huffman code for symbols seen `counts` times, none
// longer than `longestLength`: the more often a symbol is seen, the shorter
// its code, and a symbol never seen has none (length 0). The code is
// complete, as inflaters require of every code but one of a single symbol:
// with fewer than two symbols seen, two get a code of one bit, a symbol
// never seen among them. Up to 288 symbols and `longestLength` up to 15;
// `lengths` has one place a symbol.
constexpr void huffmanCodeLengths(std::span<const std::uint32_t> counts, std::uint32_t longestLength,
                                  std::span<std::uint8_t> lengths)
{
    std::fill(lengths.begin(), lengths.end(), std::uint8_t{0});
    detail::SymbolOrder seen;
    const std::size_t used = detail::seenInOrder(counts, seen);
    if (used < 2) {
        // One bit each for the one symbol seen and another.
        const std::size_t first = used == 1 ? seen[0] : 0;
        lengths[first] = 1;
        lengths[first == 0 ? 1 : 0] = 1;
        return;
    }
    detail::NodeValues depth;
    detail::leafDepths(counts, seen, used, depth);
    const detail::LengthCounts ofLength = detail::limitedLengthCounts(depth, used, longestLength);
    // The shortest codes to the symbols seen most.
    std::size_t leaf = 0;
    for (std::uint32_t length = longestLength; length > 0; --length) {
        for (std::uint32_t index = 0; index < ofLength[length]; ++index) {
            lengths[seen[leaf++]] = static_cast<std::uint8_t>(length);
        }
    }
}

// The canonical codes of those lengths (RFC 1951 section 3.2.2), bits
// reversed so that a BitWriter sends them most significant bit first.
constexpr void canonicalCodes(std::span<const std::uint8_t> lengths, std::span<Code> codes)
{
    std::array<std::uint32_t, detail::longestAnyLength + 1> ofLength{};
    for (const std::uint8_t length : lengths) {
        ++ofLength[length];
    }
    ofLength[0] = 0;
    std::array<std::uint32_t, detail::longestAnyLength + 1> nextCode{};
    std::uint32_t code = 0;
    for (std::uint32_t length = 1; length <= detail::longestAnyLength; ++length) {
        code = (code + ofLength[length - 1]) << 1;
        nextCode[length] = code;
    }
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const std::uint32_t length = lengths[symbol];
        codes[symbol] = length == 0 ? Code{} : Code{detail::reversed(nextCode[length]++, length), length};
    }
}

} // namespace biorhythm::deflate
