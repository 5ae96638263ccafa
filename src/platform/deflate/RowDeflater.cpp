#include "platform/deflate/RowDeflater.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace biorhythm::deflate {

namespace {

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
std::array<bool, RowDeflater<instructions>::candidates>
RowDeflater<instructions>::usableIn(std::size_t rowStride, const std::array<std::uint32_t, candidates>& distances)
{
    // A candidate reaches back into the row above, never before it, even
    // where a caller gives rows shorter than a pixel.
    return {distances[pixelBefore] < rowStride, distances[cell] < rowStride, rowStride <= longestDistance};
}

template <InstructionSet instructions>
RowDeflater<instructions>::RowDeflater(std::size_t rowStride, std::size_t rows, std::size_t pixelBytes,
                                       std::uint8_t* output, std::size_t symbolsPerBlock)
    : rowStride_(rowStride), symbolsPerBlock_(symbolsPerBlock), rows_(2 * rowStride + RepeatMap<candidates>::readPast),
      writer_(output), distances_(repeatDistances(rowStride, pixelBytes)), usable_(usableIn(rowStride, distances_)),
      // A block is written before a row once it holds symbolsPerBlock
      // symbols, so it never holds more than one row's more.
      repeats_(rowStride, distances_), block_(distances_, std::min(symbolsPerBlock, rows * rowStride) + rowStride),
      start_(output)
{
}

template <InstructionSet instructions>
RowDeflater<instructions>::RowDeflater(std::size_t rowStride, std::size_t rows, std::size_t pixelBytes,
                                       std::uint8_t* output, const PresetCodes& preset)
    : rowStride_(rowStride), symbolsPerBlock_(std::numeric_limits<std::size_t>::max()),
      rows_(2 * rowStride + RepeatMap<candidates>::readPast), writer_(output),
      distances_(repeatDistances(rowStride, pixelBytes)), usable_(usableIn(rowStride, distances_)),
      repeats_(rowStride, distances_), block_(presetFor(preset, distances_), writer_), start_(output), modelled_(true)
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
    // The row above is looked at first: a row that repeats it whole needs
    // no other map.
    if (usable_[rowAbove]) {
        repeats_.template mark<instructions>(rowAbove, row, first);
    }
    repeatedRowAbove_ = !first && usable_[rowAbove] && repeats_.wholeRow(rowAbove);
    if (!repeatedRowAbove_) {
        for (std::size_t candidate = 0; candidate < rowAbove; ++candidate) {
            if (usable_[candidate]) {
                repeats_.template mark<instructions>(candidate, row, first);
            }
        }
        repeats_.markStarts();
    }
    if (modelled_) {
        DeflateBlock::DirectSymbols symbols = block_.directSymbols(writer_);
        deflateRowAs(symbols);
        writer_ = symbols.writer();
    } else {
        deflateRowAs(block_);
    }
    if (!repeatedRowAbove_) {
        std::memcpy(rows_.data(), row, rowStride_);
    }
}

template <InstructionSet instructions>
template <class Symbols>
void RowDeflater<instructions>::deflateRowAs(Symbols& symbols)
{
    if (repeatedRowAbove_) {
        deflateRepeatedRow(symbols);
        return;
    }
    const std::uint8_t* const row = nextRow();
    const std::size_t rowStride = rowStride_;
    std::size_t position = 0;
    while (position < rowStride) {
        const std::size_t literals = repeats_.literalsAt(position);
        for (std::size_t index = position; index < position + literals; ++index) {
            symbols.literal(row[index]);
        }
        position += literals;
        if (position == rowStride) {
            break;
        }
        // The longest repeat, the nearer candidate where two are as long
        // (its distance takes fewer extra bits); one of three bytes or more
        // starts here.
        const auto longest = static_cast<std::uint32_t>(std::min<std::size_t>(longestRepeat, rowStride - position));
        std::uint32_t length = repeats_.repeatAt(0, position, longest);
        std::size_t chosen = 0;
        for (std::size_t candidate = 1; candidate < candidates; ++candidate) {
            const std::uint32_t repeated = repeats_.repeatAt(candidate, position, longest);
            chosen = repeated > length ? candidate : chosen;
            length = repeated > length ? repeated : length;
        }
        symbols.repeat(length, chosen);
        position += length;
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
