#pragma once

// Pictures the tests hand the PNG encoder besides the screen, and the files
// they write with it.

#include "platform/screen/Picture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace biorhythm {

class EmulatedScreen;

// A picture of colour numbers 0 to 15, row by row, with their palette,
// packed two a byte as a palette picture gives its rows.
class ColourNumberPicture final : public Picture {
public:
    ColourNumberPicture(int width, int height, std::span<const std::uint8_t> colourNumbers, const Palette& palette);

    int width() const noexcept override { return width_; }
    int height() const noexcept override { return height_; }
    std::optional<Palette> palette() const noexcept override { return palette_; }
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override;
    const std::uint8_t* packedColourRow(int y) const noexcept override;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> colourNumbers_;
    std::vector<std::uint8_t> packed_;
    Palette palette_;
};

// Writes a 16-colour palette PNG whose palette index of each pixel is its
// colour number. colourNumbers holds width x height values from 0 to 15,
// row by row; anything else throws std::invalid_argument. A file that cannot
// be written throws std::runtime_error; a file already at the path is then
// left as it was, and no part of the new one is left anywhere.
void writeIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> colourNumbers, const std::array<std::uint32_t, 16>& palette);

// Writes the screen's pixels with its current palette, as biorhythm-shot
// writes them.
void writeScreenPng(const std::filesystem::path& path, const EmulatedScreen& screen);

} // namespace biorhythm
