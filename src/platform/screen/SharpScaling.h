#pragma once

#include "platform/screen/PixelGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace biorhythm {

// Stretches a palette picture to any size and keeps it sharp: as if it were
// first enlarged by whole factors with every pixel a solid block (the
// factors of prescaleFactors), then scaled smoothly to the size shown, so
// that only the output pixels across the line between two picture pixels
// are a blend of them and all the others show one picture pixel exactly.
// The work is set up once for a pair of sizes; a picture is then one pass.
class SharpScaler {
public:
    SharpScaler(PixelSize source, PixelSize shown);

    PixelSize source() const noexcept { return source_; }
    PixelSize shown() const noexcept { return shown_; }

    // Writes shown().height rows of shown().width pixels of 0xRRGGBB (the
    // top byte zero) to `target`, rows `targetPitch` pixels apart, from
    // `colourNumbers` (source() pixels, row by row, each an index into
    // `palette`, taken modulo 16).
    void scale(std::span<const std::uint8_t> colourNumbers, const std::array<std::uint32_t, 16>& palette,
               std::uint32_t* target, std::size_t targetPitch) const;

    // Writes output row y alone (shown().width pixels) to `target`, as
    // scale() writes it, so that a large picture can be made a row at a time.
    void scaleOneRow(int y, std::span<const std::uint8_t> colourNumbers, const std::array<std::uint32_t, 16>& palette,
                     std::uint32_t* target) const;

private:
    // One output pixel along one side: the picture pixels it blends and the
    // share of the second, out of 256.
    struct Tap {
        int first = 0;
        int second = 0;
        std::uint32_t secondShare = 0;
    };
    static std::vector<Tap> taps(int source, int shown, int wholeFactor);
    void scaleRow(const std::uint8_t* pictureRow, const std::array<std::uint32_t, 16>& palette,
                  std::uint32_t* target) const;

    PixelSize source_;
    PixelSize shown_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    mutable std::vector<std::uint32_t> secondRow_;
    // scale()'s picture rows scaled across, two at a time, and which rows
    // they are (-1: none yet).
    mutable std::array<std::vector<std::uint32_t>, 2> scaledRows_;
    mutable std::array<int, 2> scaledRowNumbers_{-1, -1};
};

} // namespace biorhythm
