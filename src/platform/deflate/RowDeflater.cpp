#include "platform/deflate/RowDeflater.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace biorhythm::deflate {

namespace {

#if defined(__SSE2__)
// Bit k set where the sixteen bytes from `ahead` and from `behind` agree at k.
std::uint32_t equalBytes16(const std::uint8_t* ahead, const std::uint8_t* behind)
{
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ahead));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(behind));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, second)));
}

// Bit k set where the bytes from `here` + k on may repeat those `distance`
// before for three bytes or more, for k from 0 to 15 (the higher bits are
// not to be used); it reads 32 bytes from `here` and from `distance` before.
std::uint32_t repeatStarts(const std::uint8_t* here, std::size_t distance)
{
    const std::uint8_t* const earlier = here - distance;
    const std::uint32_t equal = equalBytes16(here, earlier) | (equalBytes16(here + 16, earlier + 16) << 16);
    return equal & (equal >> 1) & (equal >> 2);
}
#endif

// How many bytes from `here` on repeat those `distance` bytes before, up to
// `longest`. A repeat may overlap what it repeats, as in deflate.
template <InstructionSet instructions>
std::uint32_t matchLength(const std::uint8_t* here, std::size_t distance, std::uint32_t longest)
{
    const std::uint8_t* earlier = here - distance;
    std::uint32_t length = 0;
#if defined(__SSE2__)
    if constexpr (instructions == InstructionSet::sse2) {
        while (length + 16 <= longest) {
            const std::uint32_t differing = ~equalBytes16(here + length, earlier + length) & 0xFFFFu;
            if (differing != 0) {
                return length + static_cast<std::uint32_t>(std::countr_zero(differing));
            }
            length += 16;
        }
    }
#endif
    while (length + 8 <= longest) {
        std::uint64_t ahead = 0;
        std::uint64_t behind = 0;
        std::memcpy(&ahead, here + length, sizeof ahead);
        std::memcpy(&behind, earlier + length, sizeof behind);
        if (ahead != behind) {
            static_assert(std::endian::native == std::endian::little);
            return length + static_cast<std::uint32_t>(std::countr_zero(ahead ^ behind)) / 8;
        }
        length += 8;
    }
    while (length < longest && here[length] == earlier[length]) {
        ++length;
    }
    return length;
}

#if defined(__SSE2__)
// Sixteen places of a row at a time looked at for whether they may start a
// repeat of three bytes or more (the answer kept until the row passes them),
// so that the places that cannot start one go out as literals at once.
class RepeatStarts {
public:
    // How many places from `position` on, `here` in the row, start no
    // repeat of any usable candidate; none where the place may start one.
    // It reads 32 bytes from `here`.
    template <std::size_t count>
    std::size_t literalsAt(const std::uint8_t* here, std::size_t position,
                           const std::array<std::uint32_t, count>& distances, const std::array<bool, count>& usable)
    {
        if (position >= lookedUntil_) {
            lookedUntil_ = position + 16;
            mayStart_ = 0;
            for (std::size_t candidate = 0; candidate < count; ++candidate) {
                mayStart_ |= usable[candidate] ? repeatStarts(here, distances[candidate]) : 0u;
            }
            mayStart_ &= 0xFFFFu;
        }
        const std::size_t ahead = position + 16 - lookedUntil_;
        const std::uint32_t starts = mayStart_ >> ahead;
        return starts == 0 ? 16 - ahead : static_cast<std::size_t>(std::countr_zero(starts));
    }

private:
    std::size_t lookedUntil_ = 0; // the sixteen places before it are looked at
    std::uint32_t mayStart_ = 0;
};
#endif

// A repeat's length and the place of its distance among the candidates.
struct Repeat {
    std::uint32_t length = 0;
    std::size_t candidate = 0;
};

// The longest repeat at `position` (`here` in the row), up to `longest`, the
// nearer candidate where two are as long (its distance takes fewer extra
// bits); in the first row, only of bytes of that row. Most bytes that start
// no repeat differ from every candidate's first byte, and a candidate that
// differs at the byte where the longest so far ends is no longer.
//
// Inlined into the row's loop for certain: called once a place, it costs a
// call and the copies of the candidates otherwise (about 78,000
// instructions a screen), which g++ does not always see.
template <InstructionSet instructions, std::size_t count>
[[gnu::always_inline]] inline Repeat
longestRepeatAt(const std::uint8_t* here, std::size_t position, bool first, std::uint32_t longest,
                const std::array<std::uint32_t, count>& distances, const std::array<bool, count>& usable)
{
    Repeat best;
    for (std::size_t candidate = 0; candidate < count && best.length < longest; ++candidate) {
        const auto distance = static_cast<std::ptrdiff_t>(distances[candidate]);
        if (usable[candidate] && (!first || position >= distances[candidate])
            && here[static_cast<std::ptrdiff_t>(best.length) - distance] == here[best.length]
            && here[-distance] == here[0]) {
            const std::uint32_t repeated = matchLength<instructions>(here, distances[candidate], longest);
            if (repeated > best.length) {
                best = {repeated, candidate};
            }
        }
    }
    return best;
}

// The preset codes, checked to be for the deflater's distances.
const PresetCodes& presetFor(const PresetCodes& preset, std::span<const std::uint32_t> distances)
{
    if (!preset.isFor(distances)) {
        throw std::invalid_argument("the deflater's codes are for repeats from other distances");
    }
    return preset;
}

} // namespace

template <InstructionSet instructions>
RowDeflater<instructions>::RowDeflater(std::size_t rowStride, std::size_t rows, std::size_t pixelBytes,
                                       std::uint8_t* output, std::size_t symbolsPerBlock)
    : rowStride_(rowStride), symbolsPerBlock_(symbolsPerBlock), rows_(2 * rowStride), writer_(output),
      distances_(repeatDistances(rowStride, pixelBytes)),
      // A candidate reaches back into the row above, never before it, even
      // where a caller gives rows shorter than a pixel.
      usable_{distances_[pixelBefore] < rowStride, distances_[cell] < rowStride, rowStride <= longestDistance},
      // A block is written before a row once it holds symbolsPerBlock
      // symbols, so it never holds more than one row's more.
      block_(distances_, std::min(symbolsPerBlock, rows * rowStride) + rowStride), start_(output)
{
}

template <InstructionSet instructions>
RowDeflater<instructions>::RowDeflater(std::size_t rowStride, std::size_t rows, std::size_t pixelBytes,
                                       std::uint8_t* output, const PresetCodes& preset)
    : rowStride_(rowStride), symbolsPerBlock_(std::numeric_limits<std::size_t>::max()), rows_(2 * rowStride),
      writer_(output), distances_(repeatDistances(rowStride, pixelBytes)), usable_{distances_[pixelBefore] < rowStride,
                                                                                   distances_[cell] < rowStride,
                                                                                   rowStride <= longestDistance},
      block_(presetFor(preset, distances_), writer_), start_(output), modelled_(true)
{
    (void)rows;
}

template <InstructionSet instructions>
void RowDeflater<instructions>::gatherWhenModelFails()
{
    // Its header aside, which fixed codes have none of.
    const auto written = static_cast<std::size_t>(writer_.position() - start_);
    if (written <= largestOutput(rowStride_, rowsDone_) + DeflateBlock::largestChosenBlock(0)) {
        return;
    }
    block_.write(writer_, false);
    modelled_ = false;
    symbolsPerBlock_ = defaultSymbolsPerBlock;
    block_ = DeflateBlock(distances_, defaultSymbolsPerBlock + rowStride_);
}

template <InstructionSet instructions>
std::size_t RowDeflater<instructions>::largestOutput(std::size_t rowStride, std::size_t rows,
                                                     std::size_t symbolsPerBlock)
{
    // No block is longer than its symbols in fixed codes, where no byte
    // takes more than nine bits: a literal takes eight or nine, a repeat of
    // three bytes or more at most 31. A block is ended only once it holds
    // symbolsPerBlock symbols, each of a byte or more, and its header and
    // end code take ten bits.
    const std::size_t bytes = rowStride * rows;
    const std::size_t blocks = bytes / symbolsPerBlock + 1;
    return bytes + bytes / 8 + 1 + 2 * blocks + 1 + 8;
}

template <InstructionSet instructions>
template <class Symbols>
void RowDeflater<instructions>::deflateRepeatedRow(Symbols& symbols)
{
    std::uint32_t left = static_cast<std::uint32_t>(rowStride_);
    while (left >= shortestRepeat) {
        // Never leave one or two bytes, which no repeat can take.
        std::uint32_t length = std::min(left, longestRepeat);
        if (left - length != 0 && left - length < shortestRepeat) {
            length = left - shortestRepeat;
        }
        symbols.repeat(length, rowAbove);
        left -= length;
    }
    const std::uint8_t* const row = nextRow();
    for (std::size_t index = rowStride_ - left; index < rowStride_; ++index) {
        symbols.literal(row[index]);
    }
}

template <InstructionSet instructions>
void RowDeflater<instructions>::deflateRow()
{
    if (modelled_) {
        gatherWhenModelFails();
    }
    if (block_.size() >= symbolsPerBlock_) {
        block_.write(writer_, false);
    }
    const std::uint8_t* const row = nextRow();
    const bool first = rowsDone_ == 0;
    ++rowsDone_;
    // Compared as a repeat is, not by memcmp, which a short run would bind
    // at its first call for this alone.
    repeatedRowAbove_ =
        !first && usable_[rowAbove]
        && matchLength<instructions>(row, rowStride_, static_cast<std::uint32_t>(rowStride_)) == rowStride_;
    if (modelled_) {
        DeflateBlock::DirectSymbols symbols = block_.directSymbols(writer_);
        deflateRowAs(symbols, first);
        writer_ = symbols.writer();
    } else {
        deflateRowAs(block_, first);
    }
    if (!repeatedRowAbove_) {
        std::memcpy(rows_.data(), row, rowStride_);
    }
}

template <InstructionSet instructions>
template <class Symbols>
void RowDeflater<instructions>::deflateRowAs(Symbols& symbols, bool first)
{
    if (repeatedRowAbove_) {
        deflateRepeatedRow(symbols);
        return;
    }
    const std::uint8_t* const row = nextRow();
    // Copies of their own, which live in registers: the block's counts could
    // otherwise alias the fields.
    const std::array<std::uint32_t, candidates> distances = distances_;
    const std::array<bool, candidates> usable = usable_;
    const std::size_t rowStride = rowStride_;
#if defined(__SSE2__)
    RepeatStarts starts;
#endif
    std::size_t position = 0;
    while (position < rowStride) {
        const auto longest = static_cast<std::uint32_t>(std::min<std::size_t>(longestRepeat, rowStride - position));
        const std::uint8_t* const here = row + position;
#if defined(__SSE2__)
        if constexpr (instructions == InstructionSet::sse2) {
            // The places that cannot start a repeat go out as literals at
            // once, and the first that may is taken below.
            if (!first && position + 32 <= rowStride) {
                const std::size_t literals = starts.literalsAt(here, position, distances, usable);
                if (literals > 0) {
                    for (std::size_t index = 0; index < literals; ++index) {
                        symbols.literal(here[index]);
                    }
                    position += literals;
                    continue;
                }
            }
        }
#endif
        const Repeat repeat = longestRepeatAt<instructions>(here, position, first, longest, distances, usable);
        if (repeat.length < shortestRepeat) {
            symbols.literal(here[0]);
            ++position;
            continue;
        }
        symbols.repeat(repeat.length, repeat.candidate);
        position += repeat.length;
    }
}

template <InstructionSet instructions>
std::uint8_t* RowDeflater<instructions>::finish()
{
    block_.write(writer_, true);
    return writer_.finish();
}

template class RowDeflater<InstructionSet::portable>;
#if defined(__SSE2__)
template class RowDeflater<InstructionSet::sse2>;
#endif

} // namespace biorhythm::deflate
