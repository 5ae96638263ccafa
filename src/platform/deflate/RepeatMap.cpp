#include "platform/deflate/RepeatMap.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>

namespace biorhythm::deflate {

namespace {

// Bits from `low` on clear: the row's last word holds no bits past its end.
std::uint64_t bitsBelow(std::size_t low)
{
    return low % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (low % 64)) - 1;
}

// Bit k set where the `length` bytes (at most 64) from `ahead` and from
// `behind` agree at k; sixteen at a time with SSE2, eight otherwise,
// reading up to 15 bytes past `length` (their bits are cleared).
template <InstructionSet instructions>
std::uint64_t equalBits(const std::uint8_t* ahead, const std::uint8_t* behind, std::size_t length)
{
    std::uint64_t equal = 0;
#if defined(__SSE2__)
    if constexpr (instructions == InstructionSet::sse2) {
        const auto part = [&](std::size_t place) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ahead + place));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(behind + place));
            return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, second)))};
        };
        if (length == 64) {
            return part(0) | part(16) << 16 | part(32) << 32 | part(48) << 48;
        }
        for (std::size_t place = 0; place < length; place += 16) {
            equal |= part(place) << place;
        }
        return equal & bitsBelow(length);
    }
#endif
    // Eight bytes at a time, reading up to 7 bytes past `length`: a byte's
    // top bit set where the bytes differ, then the eight top bits gathered
    // into the low eight by a multiplication, whose terms never overlap.
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t lowSevenBits = 0x7F7F7F7F7F7F7F7Full;
    for (std::size_t place = 0; place < length; place += 8) {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        std::memcpy(&first, ahead + place, sizeof first);
        std::memcpy(&second, behind + place, sizeof second);
        const std::uint64_t differing = first ^ second;
        const std::uint64_t same = ~(((differing & lowSevenBits) + lowSevenBits) | differing | lowSevenBits);
        equal |= ((same >> 7) * 0x0102040810204080ull >> 56) << place;
    }
    return length == 64 ? equal : equal & bitsBelow(length);
}

} // namespace

template <std::size_t count>
RepeatMap<count>::RepeatMap(std::size_t rowStride, const std::array<std::uint32_t, count>& distances)
    : rowStride_(rowStride), rowWords_(std::max<std::size_t>(1, (rowStride + 63) / 64)), distances_(distances),
      bits_((count + 1) * (rowWords_ + 1))
{
}

template <std::size_t count>
template <InstructionSet instructions>
void RepeatMap<count>::mark(std::size_t candidate, const std::uint8_t* row, bool first)
{
    std::uint64_t* const bits = equal(candidate);
    const std::uint8_t* const earlier = row - distances_[candidate];
    const std::size_t fullWords = rowStride_ / 64;
    for (std::size_t word = 0; word < fullWords; ++word) {
        bits[word] = equalBits<instructions>(row + 64 * word, earlier + 64 * word, 64);
    }
    if (rowStride_ % 64 != 0) {
        bits[fullWords] = equalBits<instructions>(row + 64 * fullWords, earlier + 64 * fullWords, rowStride_ % 64);
    }
    if (first) {
        // The bytes before the first row are none of the stream's.
        const std::size_t reach = std::min<std::size_t>(distances_[candidate], rowStride_);
        std::fill(bits, bits + reach / 64, 0);
        if (reach % 64 != 0) {
            bits[reach / 64] &= ~bitsBelow(reach);
        }
    }
}

template <std::size_t count>
void RepeatMap<count>::markStarts()
{
    const std::size_t stride = rowWords_ + 1;
    const std::uint64_t* const maps = bits_.data();
    std::uint64_t* const starts = bits_.data() + count * stride;
    for (std::size_t word = 0; word < rowWords_; ++word) {
        std::uint64_t mayStart = 0;
        for (std::size_t candidate = 0; candidate < count; ++candidate) {
            const std::uint64_t* const map = maps + candidate * stride + word;
            const std::uint64_t here = map[0];
            const std::uint64_t next = map[1];
            mayStart |= here & ((here >> 1) | (next << 63)) & ((here >> 2) | (next << 62));
        }
        starts[word] = mayStart;
    }
}

template <std::size_t count>
bool RepeatMap<count>::wholeRow(std::size_t candidate) const noexcept
{
    const std::uint64_t* const bits = equal(candidate);
    for (std::size_t word = 0; word + 1 < rowWords_; ++word) {
        if (bits[word] != ~std::uint64_t{0}) {
            return false;
        }
    }
    return bits[rowWords_ - 1] == bitsBelow(rowStride_);
}

template class RepeatMap<3>;
template void RepeatMap<3>::mark<InstructionSet::portable>(std::size_t, const std::uint8_t*, bool);
#if defined(__SSE2__)
template void RepeatMap<3>::mark<InstructionSet::sse2>(std::size_t, const std::uint8_t*, bool);
#endif

} // namespace biorhythm::deflate
