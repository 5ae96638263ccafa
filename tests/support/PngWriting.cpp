/*
 * Turns colour numbers or an emulated screen into a PNG file, in both cases by wrapping them as a
 * Picture and handing that to writePngFile. ColourNumberPicture copies its numbers and packs them
 * once, when it is made, so both row methods only look up what is ready. writeIndexedPng checks
 * its arguments before it makes the picture, so a refused call writes nothing.
 */
#include "support/PngWriting.h"

#include "platform/png/PngImage.h"
#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/ScreenPicture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace biorhythm {

namespace {

constexpr std::uint8_t colourCount = 16;

} // namespace

ColourNumberPicture::ColourNumberPicture(int width, int height, std::span<const std::uint8_t> colourNumbers,
                                         const Palette& palette)
    : width_(width), height_(height), colourNumbers_(colourNumbers.begin(), colourNumbers.end()), palette_(palette)
{
    // A negative width or height counts as 0 here, since cast directly to an unsigned size it
    // would become enormous.
    const auto columns = static_cast<std::size_t>(std::max(width, 0));
    // An odd width rounds up: 5 pixels take 3 bytes, and the low half of the last stays 0.
    const std::size_t rowBytes = (columns + 1) / 2;
    packed_.assign(rowBytes * static_cast<std::size_t>(std::max(height, 0)), 0);
    // The test of columns stops the loop before it divides by a width of 0.
    for (std::size_t index = 0; index < colourNumbers_.size() && columns > 0; ++index) {
        const std::size_t x = index % columns;
        const std::uint8_t colour = colourNumbers_[index] & 15u;
        // The left pixel of a pair goes in the high half. With width 5, index 7 is x 2 of row 1:
        // byte 1 * 3 + 1 = 4, high half. Combining with |= relies on the bytes starting at 0.
        packed_[index / columns * rowBytes + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? colour << 4 : colour);
    }
}

void ColourNumberPicture::fillRow(int y, std::span<std::uint32_t> pixels) const noexcept
{
    // The pixels handed out are the colour numbers themselves, not colours from the palette, and
    // the span needs room for a full row.
    const auto row = colourNumbers_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::copy(row, row + width_, pixels.begin());
}

const std::uint8_t* ColourNumberPicture::packedColourRow(int y) const noexcept
{
    // The pointer leads into the picture's own bytes, so it holds only while the picture lives.
    return packed_.data() + static_cast<std::ptrdiff_t>(y) * ((width_ + 1) / 2);
}

void writeIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> colourNumbers, const std::array<std::uint32_t, 16>& palette)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    // Both sides are widened before they are multiplied, so a large image does not overflow int.
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (colourNumbers.size() != pixelCount) {
        throw std::invalid_argument("the number of colour numbers differs from width x height");
    }
    // The constructor keeps only the low four bits, so without this check 16 would be written as
    // colour 0.
    const auto outside = std::ranges::find_if(colourNumbers, [](std::uint8_t colour) { return colour >= colourCount; });
    if (outside != colourNumbers.end()) {
        throw std::invalid_argument("colour number " + std::to_string(*outside) + " is not one of the 16 colours");
    }
    writePngFile(path, ColourNumberPicture(width, height, colourNumbers, palette));
}

void writeScreenPng(const std::filesystem::path& path, const EmulatedScreen& screen)
{
    writePngFile(path, ScreenPicture(screen, 1, false));
}

} // namespace biorhythm
