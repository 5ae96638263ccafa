#include "platform/screen/SharpScaling.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace biorhythm {

namespace {

constexpr std::uint32_t fullShare = 256;

// Each of the three channels of two colours mixed, `share` / 256 of the
// second; red and blue are worked out side by side.
std::uint32_t mix(std::uint32_t first, std::uint32_t second, std::uint32_t share)
{
    // The shares sum to 256, so blue reaches at most 255 x 256 + 128 = 65408 and never carries
    // into red's bits. The added 128 rounds to nearest: 0 and 255 at share 128 give 128.
    const std::uint32_t keep = fullShare - share;
    const std::uint32_t redBlue =
        (((first & 0xFF00FFu) * keep + (second & 0xFF00FFu) * share + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t green =
        (((first & 0x00FF00u) * keep + (second & 0x00FF00u) * share + 0x008000u) >> 8) & 0x00FF00u;
    return redBlue | green;
}

// target[x] = mix(first[x], second[x], share) for `count` pixels: a row
// across the line between two picture rows, a third or so of the rows of a
// window's picture.
void mixRows(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t share, std::uint32_t* target,
             std::size_t count)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits: a channel
    // times its share and the other's times theirs, plus the half for
    // rounding, is at most 255 x 256 + 128, which 16 bits hold, so each
    // lane gives what mix() gives.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(fullShare - share));
    const __m128i shareLanes = _mm_set1_epi16(static_cast<short>(share));
    const __m128i half = _mm_set1_epi16(static_cast<short>(fullShare / 2));
    const auto mixHalf = [&](__m128i firstChannels, __m128i secondChannels) {
        const __m128i sum =
            _mm_add_epi16(_mm_mullo_epi16(firstChannels, keepLanes), _mm_mullo_epi16(secondChannels, shareLanes));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i firstPixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
        const __m128i secondPixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + x));
        const __m128i low = mixHalf(_mm_unpacklo_epi8(firstPixels, zero), _mm_unpacklo_epi8(secondPixels, zero));
        const __m128i high = mixHalf(_mm_unpackhi_epi8(firstPixels, zero), _mm_unpackhi_epi8(secondPixels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) {
        target[x] = mix(first[x], second[x], share);
    }
}

} // namespace

SharpScaler::SharpScaler(PixelSize source, PixelSize shown)
    : source_(source), shown_(shown), secondRow_(static_cast<std::size_t>(std::max(shown.width, 0)))
{
    scaledRows_.fill(secondRow_);
    const PixelSize factors = prescaleFactors(source, shown, PixelSize{});
    columns_ = taps(source.width, shown.width, factors.width);
    rows_ = taps(source.height, shown.height, factors.height);
}

// Output pixel i samples the enlarged picture (source x factor pixels) at
// its centre, (i + 1/2) x enlarged / shown - 1/2, between two enlarged
// pixels; those belong to picture pixels index / factor. In whole numbers
// the position is numerator / (2 x shown).
std::vector<SharpScaler::Tap> SharpScaler::taps(int source, int shown, int wholeFactor)
{
    std::vector<Tap> found;
    if (source <= 0 || shown <= 0) {
        return found;
    }
    const long long factor = std::max(1, wholeFactor);
    const long long enlarged = source * factor;
    const long long denominator = 2LL * shown;
    found.reserve(static_cast<std::size_t>(shown));
    // Two pixels shown as three, at factor 2, sample an enlarged row of 4 with denominator 6. The
    // numerators 1, 9 and 17 give the enlarged pairs 0-1, 1-2 and 2-3, so the outer outputs show
    // one pixel each and the middle one mixes both at (3 x 256 + 3) / 6 = 128.
    for (long long position = 0; position < shown; ++position) {
        const long long numerator = std::max(0LL, (2 * position + 1) * enlarged - shown);
        const long long first = std::min(numerator / denominator, enlarged - 1);
        const long long second = std::min(first + 1, enlarged - 1);
        Tap tap{.first = static_cast<int>(first / factor), .second = static_cast<int>(second / factor)};
        if (tap.first != tap.second) {
            tap.secondShare = static_cast<std::uint32_t>(
                ((numerator - first * denominator) * fullShare + denominator / 2) / denominator);
        }
        // Rounding can bring the share to 0 or 256. Either way one pixel shows alone, so the tap
        // names it twice with share 0, the form by which scale() knows a row it can copy.
        if (tap.secondShare == 0 || tap.secondShare == fullShare) {
            tap.first = tap.secondShare == 0 ? tap.first : tap.second;
            tap.second = tap.first;
            tap.secondShare = 0;
        }
        found.push_back(tap);
    }
    return found;
}

void SharpScaler::scaleRow(const std::uint8_t* pictureRow, const std::array<std::uint32_t, 16>& palette,
                           std::uint32_t* target) const
{
    for (const Tap& tap : columns_) {
        const std::uint32_t first = palette[pictureRow[tap.first] & 15u];
        *target++ = tap.secondShare == 0 ? first : mix(first, palette[pictureRow[tap.second] & 15u], tap.secondShare);
    }
}

void SharpScaler::scale(std::span<const std::uint8_t> colourNumbers, const std::array<std::uint32_t, 16>& palette,
                        std::uint32_t* target, std::size_t targetPitch) const
{
    const auto width = static_cast<std::size_t>(source_.width);
    if (colourNumbers.size() < width * static_cast<std::size_t>(std::max(source_.height, 0))) {
        return;
    }
    // Each picture row is scaled across once, into one of two rows kept for
    // it: an output row is a copy of one, or the mix of two, and most
    // picture rows serve several output rows, blended ones included.
    scaledRowNumbers_ = {-1, -1};
    const auto scaledRow = [&](int pictureRow, int alsoNeeded) -> const std::uint32_t* {
        for (std::size_t slot = 0; slot < scaledRows_.size(); ++slot) {
            if (scaledRowNumbers_[slot] == pictureRow) {
                return scaledRows_[slot].data();
            }
        }
        const std::size_t slot = scaledRowNumbers_[0] == alsoNeeded ? 1 : 0;
        scaleRow(colourNumbers.data() + static_cast<std::size_t>(pictureRow) * width, palette,
                 scaledRows_[slot].data());
        scaledRowNumbers_[slot] = pictureRow;
        return scaledRows_[slot].data();
    };
    const std::size_t rowPixels = columns_.size();
    for (const Tap& tap : rows_) {
        const std::uint32_t* const first = scaledRow(tap.first, tap.second);
        if (tap.secondShare == 0) {
            std::memcpy(target, first, rowPixels * sizeof(std::uint32_t));
        } else {
            mixRows(first, scaledRow(tap.second, tap.first), tap.secondShare, target, rowPixels);
        }
        target += targetPitch;
    }
}

void SharpScaler::scaleOneRow(int y, std::span<const std::uint8_t> colourNumbers,
                              const std::array<std::uint32_t, 16>& palette, std::uint32_t* target) const
{
    const auto width = static_cast<std::size_t>(source_.width);
    if (y < 0 || y >= static_cast<int>(rows_.size())
        || colourNumbers.size() < width * static_cast<std::size_t>(std::max(source_.height, 0))) {
        return;
    }
    // No earlier row is remembered here, so rows may be asked for in any order, and a repeated one
    // is scaled anew.
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    scaleRow(colourNumbers.data() + static_cast<std::size_t>(tap.first) * width, palette, target);
    if (tap.secondShare != 0) {
        scaleRow(colourNumbers.data() + static_cast<std::size_t>(tap.second) * width, palette, secondRow_.data());
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            target[x] = mix(target[x], secondRow_[x], tap.secondShare);
        }
    }
}

} // namespace biorhythm
