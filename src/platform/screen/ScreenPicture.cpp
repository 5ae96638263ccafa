/*
 * Serves the screen row by row in one of two forms fixed at construction: packed colour numbers,
 * or colours mixed by the scaler. Both read the live screen, which must outlive the picture. Rows
 * already worked out are kept in mutable buffers stamped with the screen's change count, so two
 * threads must not ask one picture for rows at once.
 */
#include "platform/screen/ScreenPicture.h"

#include "platform/screen/PixelGeometry.h"

#include <algorithm>

namespace biorhythm {

ScreenPicture::ScreenPicture(const EmulatedScreen& screen, int scale, bool stretched, PaletteChoice palette)
    : screen_(screen), scale_(std::max(1, scale)), paletteChoice_(palette)
{
    if (stretched) {
        stretch_.emplace(PixelSize{EmulatedScreen::width, EmulatedScreen::height},
                         PixelSize{shownScreenSize.width * scale_, shownScreenSize.height * scale_});
        colourNumbers_.resize(EmulatedScreen::width * EmulatedScreen::height);
    } else if (scale_ > 1) {
        // Scale 1 needs no buffer, as the screen's own packed rows are handed out.
        enlargedRow_.resize((static_cast<std::size_t>(width()) + 1) / 2);
    }
}

int ScreenPicture::height() const noexcept
{
    return stretch_ ? stretch_->shown().height : EmulatedScreen::height * scale_;
}

std::optional<Picture::PixelAspect> ScreenPicture::pixelAspect() const noexcept
{
    if (stretch_) {
        return std::nullopt;
    }
    // 640 x 350 shown at 4:3: (4 / 640) / (3 / 350).
    return PixelAspect{35, 48};
}

std::optional<Picture::Palette> ScreenPicture::palette() const noexcept
{
    if (stretch_) {
        return std::nullopt;
    }
    return shownPalette(screen_.palette(), paletteChoice_);
}

void ScreenPicture::fillRow(int y, std::span<std::uint32_t> pixels) const noexcept
{
    const auto count = static_cast<std::size_t>(width());
    if (pixels.size() < count) {
        return;
    }
    if (stretch_) {
        // The stamp starts empty, so the first row asked for always unpacks; later rows of an
        // unchanged screen share that copy.
        if (unpackedAtChange_ != screen_.changeCount()) {
            screen_.unpackColourNumbers(
                std::span<std::uint8_t, EmulatedScreen::width * EmulatedScreen::height>(colourNumbers_));
            unpackedAtChange_ = screen_.changeCount();
        }
        stretch_->scaleOneRow(y, colourNumbers_, shownPalette(screen_.palette(), paletteChoice_), pixels.data());
        return;
    }
    // Without stretching, the values filled in are colour numbers to look up in palette(), not
    // colours.
    const int screenRow = y / scale_;
    for (std::size_t x = 0; x < count; ++x) {
        pixels[x] = screen_.pixel(static_cast<int>(x) / scale_, screenRow);
    }
}

const std::uint8_t* ScreenPicture::packedColourRow(int y) const noexcept
{
    if (stretch_ || y < 0 || y >= height()) {
        return nullptr;
    }
    const int screenRow = y / scale_;
    if (scale_ == 1) {
        return screen_.packedRow(screenRow);
    }
    // At scale 3, rows 6 to 8 all come from screen row 2 and are built once. The buffer is reused,
    // so a returned row holds only until a different one is built.
    if (screenRow != enlargedScreenRow_ || screen_.changeCount() != enlargedAtChange_) {
        enlargeRow(screenRow);
    }
    return enlargedRow_.data();
}

void ScreenPicture::enlargeRow(int screenRow) const noexcept
{
    const auto scale = static_cast<std::size_t>(scale_);
    // The halves are merged in with OR below, so the previous row's bits must go first.
    std::fill(enlargedRow_.begin(), enlargedRow_.end(), std::uint8_t{0});
    const std::uint8_t* const packed = screen_.packedRow(screenRow);
    for (std::size_t x = 0; x < EmulatedScreen::width; ++x) {
        const auto colour = static_cast<std::uint8_t>(x % 2 == 0 ? packed[x / 2] >> 4 : packed[x / 2] & 15);
        // At scale 3, pixel 1 covers copies 3 to 5: the low half of byte 1, then both halves of
        // byte 2.
        for (std::size_t copy = x * scale; copy < (x + 1) * scale; ++copy) {
            enlargedRow_[copy / 2] |= static_cast<std::uint8_t>(copy % 2 == 0 ? colour << 4 : colour);
        }
    }
    enlargedScreenRow_ = screenRow;
    enlargedAtChange_ = screen_.changeCount();
}

} // namespace biorhythm
