#pragma once

#include "platform/deflate/BitWriter.h"

#include <cstdint>
#include <span>

namespace biorhythm::deflate {

// The code lengths of a Huffman code for symbols seen `counts` times, none
// longer than `longestLength`: the more often a symbol is seen, the shorter
// its code, and a symbol never seen has none (length 0). The code is
// complete, as inflaters require of every code but one of a single symbol:
// with fewer than two symbols seen, two get a code of one bit, a symbol
// never seen among them. Up to 288 symbols and `longestLength` up to 15;
// `lengths` has one place a symbol.
void huffmanCodeLengths(std::span<const std::uint32_t> counts, std::uint32_t longestLength,
                        std::span<std::uint8_t> lengths);

// The canonical codes of those lengths (RFC 1951 section 3.2.2), bits
// reversed so that a BitWriter sends them most significant bit first.
void canonicalCodes(std::span<const std::uint8_t> lengths, std::span<Code> codes);

} // namespace biorhythm::deflate
