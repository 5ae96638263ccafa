#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace biorhythm {

// A zlib stream of `data` in one block of fixed Huffman codes. Repeats are
// looked for only at the distances given (a screen repeats the byte before
// and the row above), which finds the runs of a screen at a small cost.
std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data,
                                       std::span<const std::size_t> repeatDistances);

} // namespace biorhythm
