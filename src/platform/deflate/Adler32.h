#pragma once

#include "platform/deflate/InstructionSet.h"

#include <cstddef>
#include <cstdint>

namespace biorhythm::deflate {

// The Adler-32 check that ends a zlib stream (RFC 1950 section 8.2) of the
// uncompressed bytes, taken as they come, a row at a time. What a piece of
// bytes adds to the two sums is worked out on its own (the sum of its
// bytes, and each byte weighted by how many of the piece's running sums it
// is in) and then folded into them, so that a piece equal to the one
// before, such as a row that repeats the row above, is added again without
// a look at its bytes. The vector path sums sixteen bytes at a time: their
// sum and each of the sixteen places' own sum, weighted 16 down to 1 at the
// end of the piece.
template <InstructionSet instructions>
class Adler32 {
    static_assert(available<instructions>);

public:
    void add(const std::uint8_t* bytes, std::size_t size);

    // Adds the bytes of the last call of add once more.
    void addAgain() { fold(last_); }

    std::uint32_t value() const { return (sumOfSums_ << 16) | sum_; }

private:
    static constexpr std::uint32_t modulus = 65521;

    // What a piece of bytes adds, each reduced: the sum of its bytes, the
    // sum of each byte times the piece's size less its place, and its size.
    struct PieceSums {
        std::uint32_t sum = 0;
        std::uint32_t weighted = 0;
        std::uint32_t size = 0;
    };

    static PieceSums sumsOf(const std::uint8_t* bytes, std::size_t size);
    void fold(PieceSums piece);

    std::uint32_t sum_ = 1;
    std::uint32_t sumOfSums_ = 0;
    PieceSums last_;
};

} // namespace biorhythm::deflate
