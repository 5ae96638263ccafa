#include "platform/ScreenPicture.h"

#include <algorithm>

namespace biorhythm {

namespace {

std::uint32_t channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// Two colours mixed by weights that add up to `total`, each channel rounded.
std::uint32_t mixed(std::uint32_t first, int firstWeight, std::uint32_t second, int secondWeight, int total)
{
    std::uint32_t colour = 0;
    for (const int shift : {16, 8, 0}) {
        const auto sum = channel(first, shift) * static_cast<std::uint32_t>(firstWeight)
                         + channel(second, shift) * static_cast<std::uint32_t>(secondWeight);
        const auto total32 = static_cast<std::uint32_t>(total);
        colour |= ((sum + total32 / 2) / total32) << shift;
    }
    return colour;
}

} // namespace

ScreenPicture::ScreenPicture(const EmulatedScreen& screen, int scale, bool stretched)
    : screen_(screen), scale_(std::max(1, scale)), stretched_(stretched)
{
}

int ScreenPicture::height() const noexcept
{
    return (stretched_ ? stretchedHeight : EmulatedScreen::height) * scale_;
}

std::optional<Picture::Palette> ScreenPicture::palette() const noexcept
{
    if (stretched_) {
        return std::nullopt;
    }
    return screen_.palette();
}

void ScreenPicture::fillRow(int y, std::span<std::uint32_t> pixels) const noexcept
{
    const auto count = std::min(pixels.size(), static_cast<std::size_t>(width()));
    if (!stretched_) {
        const int screenRow = y / scale_;
        for (std::size_t x = 0; x < count; ++x) {
            pixels[x] = screen_.pixel(static_cast<int>(x) / scale_, screenRow);
        }
        return;
    }
    // In units of 1 / height(): output row y covers [y * 350, (y + 1) * 350)
    // and screen row r covers [r * height(), (r + 1) * height()). A screen row
    // is taller than an output row, so at most two of them meet the row.
    const int outputHeight = height();
    const int start = y * EmulatedScreen::height;
    const int end = start + EmulatedScreen::height;
    const int firstRow = start / outputHeight;
    const int secondRow = std::min((end - 1) / outputHeight, EmulatedScreen::height - 1);
    const int firstWeight = std::min(end, (firstRow + 1) * outputHeight) - start;
    const int secondWeight = EmulatedScreen::height - firstWeight;
    const Palette colours = screen_.palette();
    for (std::size_t x = 0; x < count; ++x) {
        const int screenColumn = static_cast<int>(x) / scale_;
        const std::uint32_t first = colours[screen_.pixel(screenColumn, firstRow) & 15u];
        if (secondRow == firstRow) {
            pixels[x] = first;
            continue;
        }
        const std::uint32_t second = colours[screen_.pixel(screenColumn, secondRow) & 15u];
        pixels[x] = mixed(first, firstWeight, second, secondWeight, EmulatedScreen::height);
    }
}

} // namespace biorhythm
