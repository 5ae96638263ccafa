#include "platform/screen/ScreenPicture.h"

#include "platform/screen/WindowGeometry.h"

#include <algorithm>

namespace biorhythm {

ScreenPicture::ScreenPicture(const EmulatedScreen& screen, int scale, bool stretched)
    : screen_(screen), scale_(std::max(1, scale))
{
    if (stretched) {
        stretch_.emplace(PixelSize{EmulatedScreen::width, EmulatedScreen::height},
                         PixelSize{shownScreenSize.width * scale_, shownScreenSize.height * scale_});
        colourNumbers_.resize(EmulatedScreen::width * EmulatedScreen::height);
    }
}

int ScreenPicture::height() const noexcept
{
    return stretch_ ? stretch_->shown().height : EmulatedScreen::height * scale_;
}

std::optional<Picture::Palette> ScreenPicture::palette() const noexcept
{
    if (stretch_) {
        return std::nullopt;
    }
    return screen_.palette();
}

void ScreenPicture::fillRow(int y, std::span<std::uint32_t> pixels) const noexcept
{
    const auto count = static_cast<std::size_t>(width());
    if (pixels.size() < count) {
        return;
    }
    if (stretch_) {
        if (unpackedAtChange_ != screen_.changeCount()) {
            screen_.unpackColourNumbers(
                std::span<std::uint8_t, EmulatedScreen::width * EmulatedScreen::height>(colourNumbers_));
            unpackedAtChange_ = screen_.changeCount();
        }
        stretch_->scaleOneRow(y, colourNumbers_, screen_.palette(), pixels.data());
        return;
    }
    const int screenRow = y / scale_;
    for (std::size_t x = 0; x < count; ++x) {
        pixels[x] = screen_.pixel(static_cast<int>(x) / scale_, screenRow);
    }
}

const std::uint8_t* ScreenPicture::packedColourRow(int y) const noexcept
{
    if (stretch_ || scale_ != 1 || y < 0 || y >= EmulatedScreen::height) {
        return nullptr;
    }
    return screen_.packedRow(y);
}

} // namespace biorhythm
