#pragma once

#include "platform/deflate/InstructionSet.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace biorhythm::deflate {

// The Adler-32 check that ends a zlib stream (RFC 1950 section 8.2) of the
// uncompressed bytes, taken as they come. The vector path takes sixteen
// bytes at a time: their sum, added to the sums so far, and each of the
// sixteen places' own sum, which, weighted 16 down to 1 once every 4 KiB,
// is what they add to the running sum of sums. It keeps those lanes from
// one call to the next, folding them into the two sums only then, and
// carries the bytes short of a whole sixteen over to the next call: a call
// a row (321 bytes of a screen) would otherwise spend as much on folding
// and on its last byte as on the row.
template <InstructionSet instructions>
class Adler32 {
    static_assert(available<instructions>);

public:
    void add(const std::uint8_t* bytes, std::size_t size);

    std::uint32_t value() const;

private:
    static constexpr std::uint64_t modulus = 65521;
    // With both sums below the modulus at its start, a stretch of this
    // many bytes leaves the sum below 2^28 and the sum of sums below 2^48.
    static constexpr std::size_t bytesBetweenReductions = std::size_t{1} << 20;
    static constexpr std::size_t stepBytes = 16;
    // The most sixteen-byte steps whose 16-bit lanes (each of one place's
    // bytes) cannot overflow: 256 times 255 is below 2^16.
    static constexpr std::size_t longestPending = 256;

    // Byte by byte, with no reduction.
    void addBytes(const std::uint8_t* bytes, std::size_t size);
    void addSteps(const std::uint8_t* bytes, std::size_t steps);
    // The lanes folded into the two sums, and both reduced.
    void settle();

    std::uint64_t sum_ = 1;
    std::uint64_t sumOfSums_ = 0;
    std::size_t unreduced_ = 0;
    // The vector path's lanes: of the bytes since the last fold, of those
    // sums before each step, and of the bytes at each of the sixteen places.
    std::array<std::uint32_t, 4> laneSums_{};
    std::array<std::uint32_t, 4> laneEarlierSums_{};
    std::array<std::uint16_t, stepBytes> placeSums_{};
    std::size_t pendingSteps_ = 0;
    std::array<std::uint8_t, stepBytes> carried_{};
    std::size_t carriedCount_ = 0;
};

} // namespace biorhythm::deflate
