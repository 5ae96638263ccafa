#pragma once

#include "platform/deflate/BitWriter.h"
#include "platform/deflate/DeflateBlock.h"
#include "platform/deflate/InstructionSet.h"
#include "platform/deflate/PresetCodes.h"
#include "platform/deflate/RepeatMap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace biorhythm::deflate {

// The filtered image data (each row a filter byte, then its pixels), one row
// at a time, as a deflate stream. A screen is long runs of one colour, rows
// that repeat the row above, and dotted lines and text whose cells are
// eight pixels wide, so the only repeats looked for are of the pixel
// before, of the pixel eight before and of the row above, each mapped for
// the whole row at once (RepeatMap.h): no search. The row before stays just
// before the row being written, so that the repeats reach back into it; a
// repeat ends with its row. A row equal to the one above is
// written as repeats of it without a look at its bytes. The pixel before is
// `pixelBytes` back: one for packed colour numbers, three for RGB.
//
// The symbols go into blocks of about `symbolsPerBlock` each, every block
// in deflate's fixed codes or in codes of its own, whichever is shorter;
// or out as they come, in one block of codes chosen before (PresetCodes.h). Should that block grow past what
// fixed codes could take for its rows (rows unlike the model's), it ends
// there, and the rows after it go into gathered blocks: the output stays
// within a row of the bound of gathered blocks.
// The distances repeats are looked for at in rows of `rowStride` bytes of
// pixels `pixelBytes` bytes each, in the order they are preferred: the
// pixel before, eight pixels before (a text cell) and the row above.
constexpr std::array<std::uint32_t, 3> repeatDistances(std::size_t rowStride, std::size_t pixelBytes)
{
    constexpr std::size_t cellPixels = 8;
    return {static_cast<std::uint32_t>(pixelBytes), static_cast<std::uint32_t>(cellPixels * pixelBytes),
            static_cast<std::uint32_t>(std::min(rowStride, longestDistance))};
}

template <InstructionSet instructions>
class RowDeflater {
    static_assert(available<instructions>);

public:
    static constexpr std::size_t defaultSymbolsPerBlock = std::size_t{1} << 14;

    // For `rows` rows of `rowStride` bytes.
    RowDeflater(std::size_t rowStride, std::size_t rows, std::size_t pixelBytes, std::uint8_t* output,
                std::size_t symbolsPerBlock = defaultSymbolsPerBlock);

    // The same, the symbols coded as they come in the codes of `preset`,
    // which must be for repeatDistances(rowStride, pixelBytes) and outlive
    // the deflater.
    RowDeflater(std::size_t rowStride, std::size_t rows, std::size_t pixelBytes, std::uint8_t* output,
                const PresetCodes& preset);
    RowDeflater(std::size_t rowStride, std::size_t rows, std::size_t pixelBytes, std::uint8_t* output,
                const PresetCodes&& preset) = delete;

    // Where the next row goes.
    std::uint8_t* nextRow() { return rows_.data() + rowStride_; }

    // Takes in the row written at nextRow(), which stays there until the
    // next row is written.
    void deflateRow();

    // Whether the row last taken in was the same as the one before it.
    bool repeatedRowAbove() const noexcept { return repeatedRowAbove_; }

    // Ends the stream; the end of the written bytes.
    std::uint8_t* finish();

    // The most bytes a stream of `rows` rows of `rowStride` bytes can take,
    // with the eight bytes past its end that the writer may store.
    static std::size_t largestOutput(std::size_t rowStride, std::size_t rows,
                                     std::size_t symbolsPerBlock = defaultSymbolsPerBlock);

    // The same for a stream of codes chosen from a model: the gathered
    // blocks' bound, a row in codes chosen before, and the few bytes of
    // the ends of one more block.
    static std::size_t largestModelledOutput(std::size_t rowStride, std::size_t rows)
    {
        return largestOutput(rowStride, rows) + DeflateBlock::largestChosenBlock(rowStride) + 16;
    }

private:
    // The row at nextRow() as `symbols` (the block, or its direct symbols).
    template <class Symbols>
    [[gnu::always_inline]] inline void deflateRowAs(Symbols& symbols);
    template <class Symbols>
    void deflateRepeatedRow(Symbols& symbols);
    // Ends the block of codes chosen before once it takes more than
    // gathered blocks could have, and gathers from there on.
    void gatherWhenModelFails();

    // The candidate distances, in the order they are preferred.
    enum Candidate : std::size_t { pixelBefore, cell, rowAbove, candidates };
    // Which of `distances` may repeat in rows of `rowStride` bytes.
    static std::array<bool, candidates> usableIn(std::size_t rowStride,
                                                 const std::array<std::uint32_t, candidates>& distances);

    std::size_t rowStride_;
    std::size_t symbolsPerBlock_;
    std::vector<std::uint8_t> rows_;
    BitWriter writer_;
    std::array<std::uint32_t, candidates> distances_;
    // Deflate reaches back 32 KiB at most: longer rows repeat no row above.
    std::array<bool, candidates> usable_;
    RepeatMap<candidates> repeats_;
    DeflateBlock block_;
    std::size_t rowsDone_ = 0;
    bool repeatedRowAbove_ = false;
    std::uint8_t* start_;
    bool modelled_ = false;
};

} // namespace biorhythm::deflate
