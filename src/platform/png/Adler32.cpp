/*
 * Keeps the two running sums of Adler-32 over bytes that arrive in pieces of any size. add cuts
 * each piece where the next reduction is due, and addUnreduced does the summing: in blocks of
 * sixteen-byte steps with SSE2, then byte by byte for what is left. Both sums carry over between
 * calls, so how the bytes are divided does not change the result.
 */
#include "platform/png/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>

namespace biorhythm::png {

namespace {

#if defined(__SSE2__)
std::uint64_t total(__m128i lanes)
{
    alignas(16) std::array<std::uint32_t, 4> values{};
    _mm_store_si128(reinterpret_cast<__m128i*>(values.data()), lanes);
    return std::uint64_t{values[0]} + values[1] + values[2] + values[3];
}
#endif

} // namespace

template <Instructions instructions>
void Adler32<instructions>::add(const std::uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const std::size_t part = std::min(size, bytesBetweenReductions - unreduced_);
        addUnreduced(bytes, part);
        bytes += part;
        size -= part;
        unreduced_ += part;
        if (unreduced_ == bytesBetweenReductions) {
            sum_ %= modulus;
            sumOfSums_ %= modulus;
            unreduced_ = 0;
        }
    }
}

template <Instructions instructions>
void Adler32<instructions>::addUnreduced(const std::uint8_t* bytes, std::size_t size)
{
#if defined(__SSE2__)
    if constexpr (instructions == Instructions::sse2) {
        // The most 16-byte steps whose 32-bit lanes cannot overflow.
        constexpr std::size_t longestBlock = 5552 / 16;
        const __m128i zero = _mm_setzero_si128();
        const __m128i lowWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
        const __m128i highWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
        while (size >= 16) {
            const std::size_t steps = std::min(size / 16, longestBlock);
            __m128i sums = zero;        // of the bytes so far in this block
            __m128i earlierSums = zero; // of `sums` before each step
            __m128i weighted = zero;
            for (std::size_t step = 0; step < steps; ++step) {
                const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
                // Before sums takes in this step, since these sixteen bytes count here for later
                // steps only and in weighted for their own.
                earlierSums = _mm_add_epi32(earlierSums, sums);
                sums = _mm_add_epi32(sums, _mm_sad_epu8(sixteen, zero));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(sixteen, zero), lowWeights));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(sixteen, zero), highWeights));
                bytes += 16;
            }
            size -= steps * 16;
            // Each byte adds the old sum_ once, so this line must come before sum_ is updated. One
            // step of sixteen bytes of 1 with sum_ at 1 adds 16 + 0 + 136 = 152, the same as 2 + 3
            // + ... + 17.
            sumOfSums_ += 16 * steps * sum_ + 16 * total(earlierSums) + total(weighted);
            sum_ += total(sums);
        }
    }
#endif
    for (; size > 0; --size) {
        sum_ += *bytes++;
        sumOfSums_ += sum_;
    }
}

// The bodies are not in the header, so each instruction set used elsewhere has to be instantiated
// here.
template class Adler32<Instructions::portable>;
#if defined(__SSE2__)
template class Adler32<Instructions::sse2>;
#endif

} // namespace biorhythm::png
