#pragma once

#include <cstddef>
#include <cstdint>

namespace biorhythm::png {

// The CRC-32 of ISO 3309 that closes every PNG chunk (PNG, Second Edition,
// section 5.5 and annex D): polynomial 0x04C11DB7 taken bits lowest first,
// register started at all ones and inverted at the end.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size);

} // namespace biorhythm::png
