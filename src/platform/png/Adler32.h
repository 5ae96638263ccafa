#pragma once

#include "platform/png/Instructions.h"

#include <cstddef>
#include <cstdint>

namespace biorhythm::png {

// The Adler-32 check that ends a zlib stream (RFC 1950 section 8.2) of the
// uncompressed bytes, taken as they come. The vector path takes sixteen
// bytes at a time: their sum, and their sum weighted 16 down to 1, which is
// what they add to the running sum of sums. The sums are reduced only every
// `bytesBetweenReductions`, not at every call: a call a row would otherwise
// spend more on the divisions than on its row.
template <Instructions instructions>
class Adler32 {
    static_assert(available<instructions>);

public:
    void add(const std::uint8_t* bytes, std::size_t size);

    std::uint32_t value() const
    {
        return static_cast<std::uint32_t>(((sumOfSums_ % modulus) << 16) | (sum_ % modulus));
    }

private:
    static constexpr std::uint64_t modulus = 65521;
    // With both sums below the modulus at its start, a stretch of this
    // many bytes leaves the sum below 2^28 and the sum of sums below 2^48.
    static constexpr std::size_t bytesBetweenReductions = std::size_t{1} << 20;

    void addUnreduced(const std::uint8_t* bytes, std::size_t size);

    std::uint64_t sum_ = 1;
    std::uint64_t sumOfSums_ = 0;
    std::size_t unreduced_ = 0;
};

} // namespace biorhythm::png
