#include "platform/deflate/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace biorhythm::deflate {

namespace {

// The sums of a stretch short enough that neither overflows 32 bits: its
// bytes' sum, and the sum of each byte times the stretch's size less its
// place (what the bytes add to the sum of running sums of a check that
// starts at zero).
struct StretchSums {
    std::uint32_t sum = 0;
    std::uint32_t weighted = 0;
};

// At most 2,048 bytes: the weighted sum stays below 2^31, and on the vector
// path each of the sixteen places sums at most 128 bytes, below 2^15, as
// the signed multiply that weighs them needs.
constexpr std::size_t longestStretch = 2048;

// The bytes after `sums`, one at a time: each adds itself to the sum and the
// new sum to the weighted sum.
StretchSums continued(StretchSums sums, const std::uint8_t* bytes, std::size_t size)
{
    for (std::size_t index = 0; index < size; ++index) {
        sums.sum += bytes[index];
        sums.weighted += sums.sum;
    }
    return sums;
}

#if defined(__SSE2__)
constexpr std::uint32_t stepBytes = 16;

std::uint32_t lanesTotal(__m128i lanes)
{
    const __m128i halves = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128i total = _mm_add_epi32(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(total));
}

// Sixteen bytes a step. A byte at place k of step j of `steps` counts
// 16 (steps - 1 - j) + (16 - k) times in the weighted sum: the first part
// is sixteen times the sums of the steps before each step, the second the
// places' sums weighted once at the end.
StretchSums vectorSums(const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t steps = size / stepBytes;
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    __m128i earlierSums = zero;
    __m128i lowPlaces = zero;
    __m128i highPlaces = zero;
    for (std::size_t step = 0; step < steps; ++step) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + step * stepBytes));
        earlierSums = _mm_add_epi32(earlierSums, sums);
        sums = _mm_add_epi32(sums, _mm_sad_epu8(sixteen, zero));
        lowPlaces = _mm_add_epi16(lowPlaces, _mm_unpacklo_epi8(sixteen, zero));
        highPlaces = _mm_add_epi16(highPlaces, _mm_unpackhi_epi8(sixteen, zero));
    }
    const __m128i lowWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i highWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i places =
        _mm_add_epi32(_mm_madd_epi16(lowPlaces, lowWeights), _mm_madd_epi16(highPlaces, highWeights));
    const StretchSums whole{lanesTotal(sums), stepBytes * lanesTotal(earlierSums) + lanesTotal(places)};
    return continued(whole, bytes + steps * stepBytes, size % stepBytes);
}
#endif

template <InstructionSet instructions>
StretchSums stretchSums(const std::uint8_t* bytes, std::size_t size)
{
#if defined(__SSE2__)
    if constexpr (instructions == InstructionSet::sse2) {
        return vectorSums(bytes, size);
    }
#endif
    return continued({}, bytes, size);
}

} // namespace

template <InstructionSet instructions>
void Adler32<instructions>::add(const std::uint8_t* bytes, std::size_t size)
{
    last_ = sumsOf(bytes, size);
    fold(last_);
}

template <InstructionSet instructions>
typename Adler32<instructions>::PieceSums Adler32<instructions>::sumsOf(const std::uint8_t* bytes, std::size_t size)
{
    // Stretch after stretch, as a check would take them: the weighted sum
    // gains the sum so far once for each byte of the stretch.
    PieceSums piece;
    while (size > 0) {
        const std::size_t length = std::min(size, longestStretch);
        const StretchSums stretch = stretchSums<instructions>(bytes, length);
        piece.weighted = static_cast<std::uint32_t>(
            (piece.weighted + std::uint64_t{length} * piece.sum + stretch.weighted) % modulus);
        piece.sum = (piece.sum + stretch.sum) % modulus;
        piece.size = static_cast<std::uint32_t>((piece.size + length) % modulus);
        bytes += length;
        size -= length;
    }
    return piece;
}

template <InstructionSet instructions>
void Adler32<instructions>::fold(PieceSums piece)
{
    sumOfSums_ = static_cast<std::uint32_t>((sumOfSums_ + std::uint64_t{piece.size} * sum_ + piece.weighted) % modulus);
    sum_ = (sum_ + piece.sum) % modulus;
}

template class Adler32<InstructionSet::portable>;
#if defined(__SSE2__)
template class Adler32<InstructionSet::sse2>;
#endif

} // namespace biorhythm::deflate
