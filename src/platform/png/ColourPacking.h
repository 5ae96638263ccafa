#pragma once

#include "platform/png/Instructions.h"

#include <cstddef>
#include <cstdint>

namespace biorhythm::png {

// Colour numbers two a byte, the left one in the high half, as a PNG row of
// four bits a pixel holds them (PNG, Second Edition, section 7.2); an odd
// count leaves the last low half zero. The numbers are or'ed together into
// `allBits`, so that one test after all rows finds a number above 15 (whose
// packed bytes are then not to be used).
template <Instructions instructions>
void packColourNumbers(const std::uint8_t* colours, std::size_t count, std::uint8_t* packed, std::uint64_t& allBits);

// Whether `allBits` from packColourNumbers shows a number above 15.
inline bool outsideSixteenColours(std::uint64_t allBits)
{
    return (allBits & 0xF0F0F0F0F0F0F0F0ull) != 0;
}

} // namespace biorhythm::png
