#include "platform/deflate/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace biorhythm::deflate {

namespace {

std::uint64_t total(const std::array<std::uint32_t, 4>& lanes)
{
    return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}

} // namespace

template <InstructionSet instructions>
void Adler32<instructions>::add(const std::uint8_t* bytes, std::size_t size)
{
#if defined(__SSE2__)
    if constexpr (instructions == InstructionSet::sse2) {
        if (carriedCount_ > 0) {
            const std::size_t taken = std::min(size, stepBytes - carriedCount_);
            std::memcpy(carried_.data() + carriedCount_, bytes, taken);
            carriedCount_ += taken;
            bytes += taken;
            size -= taken;
            if (carriedCount_ < stepBytes) {
                return;
            }
            addSteps(carried_.data(), 1);
            carriedCount_ = 0;
        }
        addSteps(bytes, size / stepBytes);
        carriedCount_ = size % stepBytes;
        std::memcpy(carried_.data(), bytes + (size - carriedCount_), carriedCount_);
        return;
    }
#endif
    while (size > 0) {
        const std::size_t part = std::min(size, bytesBetweenReductions - unreduced_);
        addBytes(bytes, part);
        bytes += part;
        size -= part;
        unreduced_ += part;
        if (unreduced_ == bytesBetweenReductions) {
            settle();
        }
    }
}

template <InstructionSet instructions>
std::uint32_t Adler32<instructions>::value() const
{
    Adler32 settled = *this;
    settled.settle();
    settled.addBytes(carried_.data(), carriedCount_);
    return static_cast<std::uint32_t>(((settled.sumOfSums_ % modulus) << 16) | (settled.sum_ % modulus));
}

template <InstructionSet instructions>
void Adler32<instructions>::addBytes(const std::uint8_t* bytes, std::size_t size)
{
    for (; size > 0; --size) {
        sum_ += *bytes++;
        sumOfSums_ += sum_;
    }
}

template <InstructionSet instructions>
void Adler32<instructions>::addSteps(const std::uint8_t* bytes, std::size_t steps)
{
#if defined(__SSE2__)
    if constexpr (instructions == InstructionSet::sse2) {
        const __m128i zero = _mm_setzero_si128();
        const auto load = [](const void* lanes) { return _mm_loadu_si128(static_cast<const __m128i*>(lanes)); };
        const auto store = [](void* lanes, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(lanes), value); };
        std::uint16_t* const lowPlaceSums = placeSums_.data();
        std::uint16_t* const highPlaceSums = placeSums_.data() + stepBytes / 2;
        while (steps > 0) {
            const std::size_t block = std::min(steps, longestPending - pendingSteps_);
            __m128i sums = load(laneSums_.data());
            __m128i earlierSums = load(laneEarlierSums_.data());
            __m128i lowPlaces = load(lowPlaceSums);
            __m128i highPlaces = load(highPlaceSums);
            for (std::size_t step = 0; step < block; ++step) {
                const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
                earlierSums = _mm_add_epi32(earlierSums, sums);
                sums = _mm_add_epi32(sums, _mm_sad_epu8(sixteen, zero));
                lowPlaces = _mm_add_epi16(lowPlaces, _mm_unpacklo_epi8(sixteen, zero));
                highPlaces = _mm_add_epi16(highPlaces, _mm_unpackhi_epi8(sixteen, zero));
                bytes += stepBytes;
            }
            store(laneSums_.data(), sums);
            store(laneEarlierSums_.data(), earlierSums);
            store(lowPlaceSums, lowPlaces);
            store(highPlaceSums, highPlaces);
            pendingSteps_ += block;
            steps -= block;
            if (pendingSteps_ == longestPending) {
                settle();
            }
        }
    }
#else
    (void)bytes;
    (void)steps;
#endif
}

template <InstructionSet instructions>
void Adler32<instructions>::settle()
{
    // A byte at place k of its sixteen counts 16 - k times in the sum of
    // sums, besides the sums before its step.
    std::uint64_t weighted = 0;
    for (std::size_t place = 0; place < stepBytes; ++place) {
        weighted += std::uint64_t{placeSums_[place]} * (stepBytes - place);
    }
    sumOfSums_ += stepBytes * pendingSteps_ * sum_ + stepBytes * total(laneEarlierSums_) + weighted;
    sum_ += total(laneSums_);
    sum_ %= modulus;
    sumOfSums_ %= modulus;
    unreduced_ = 0;
    laneSums_.fill(0);
    laneEarlierSums_.fill(0);
    placeSums_.fill(0);
    pendingSteps_ = 0;
}

template class Adler32<InstructionSet::portable>;
#if defined(__SSE2__)
template class Adler32<InstructionSet::sse2>;
#endif

} // namespace biorhythm::deflate
