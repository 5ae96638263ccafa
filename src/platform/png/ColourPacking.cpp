#include "platform/png/ColourPacking.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstring>

namespace biorhythm::png {

template <Instructions instructions>
void packColourNumbers(const std::uint8_t* colours, std::size_t count, std::uint8_t* packed, std::uint64_t& allBits)
{
    static_assert(available<instructions>);
    std::size_t index = 0;
#if defined(__SSE2__)
    if constexpr (instructions == Instructions::sse2) {
        // Thirty-two numbers at a time: each pair is one 16-bit lane, left in
        // the low byte, which becomes (left << 4) | right, then 16 lanes are
        // packed into 16 bytes.
        const __m128i lowByte = _mm_set1_epi16(0x00FF);
        __m128i seen = _mm_setzero_si128();
        for (; index + 32 <= count; index += 32) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + index));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + index + 16));
            seen = _mm_or_si128(seen, _mm_or_si128(first, second));
            const __m128i firstPairs =
                _mm_or_si128(_mm_slli_epi16(_mm_and_si128(first, lowByte), 4), _mm_srli_epi16(first, 8));
            const __m128i secondPairs =
                _mm_or_si128(_mm_slli_epi16(_mm_and_si128(second, lowByte), 4), _mm_srli_epi16(second, 8));
            // A number above 15 may spill into the next lane here, but then
            // it is refused before the packed bytes are used.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(packed + index / 2),
                             _mm_packus_epi16(_mm_and_si128(firstPairs, lowByte), _mm_and_si128(secondPairs, lowByte)));
        }
        alignas(16) std::array<std::uint64_t, 2> seenWords{};
        _mm_store_si128(reinterpret_cast<__m128i*>(seenWords.data()), seen);
        allBits |= seenWords[0] | seenWords[1];
    }
#endif
    for (; index + 8 <= count; index += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, colours + index, sizeof eight);
        allBits |= eight;
        // Byte 2k becomes (colour 2k << 4) | colour 2k+1; then the even
        // bytes are gathered into four.
        std::uint64_t pairs = ((eight << 4) | (eight >> 8)) & 0x00FF00FF00FF00FFull;
        pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFull;
        pairs = (pairs | (pairs >> 16)) & 0x00000000FFFFFFFFull;
        const auto four = static_cast<std::uint32_t>(pairs);
        std::memcpy(packed + index / 2, &four, sizeof four);
    }
    for (; index < count; index += 2) {
        const std::uint8_t left = colours[index];
        const std::uint8_t right = index + 1 < count ? colours[index + 1] : 0;
        allBits |= left | right;
        packed[index / 2] = static_cast<std::uint8_t>((left << 4) | (right & 15));
    }
}

template void packColourNumbers<Instructions::portable>(const std::uint8_t*, std::size_t, std::uint8_t*,
                                                        std::uint64_t&);
#if defined(__SSE2__)
template void packColourNumbers<Instructions::sse2>(const std::uint8_t*, std::size_t, std::uint8_t*, std::uint64_t&);
#endif

} // namespace biorhythm::png
