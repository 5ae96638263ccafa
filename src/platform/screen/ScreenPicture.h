#pragma once

#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/PaletteChoice.h"
#include "platform/screen/Picture.h"
#include "platform/screen/SharpScaling.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace biorhythm {

// The emulated screen as a picture: every pixel enlarged to scale x scale,
// or, stretched, as the window shows it, at 4:3 (640 x 480 times the scale)
// with the window's sharp scaling: an output row that lies within one
// screen row has exactly its colours, and only a row across two screen rows
// mixes them. An unstretched picture keeps the colour numbers, and its
// pixels are 35 wide to 48 high, so that a viewer that honours the shape
// shows it at 4:3 as the window does; a stretched one is of colours, with
// square pixels. It reads the screen as it is when each row is asked for;
// an enlarged row is built once for the rows that repeat it. Its colours
// are the screen's palette as `palette` shows it; the colour numbers stay.
class ScreenPicture final : public Picture {
public:
    ScreenPicture(const EmulatedScreen& screen, int scale, bool stretched, PaletteChoice palette = PaletteChoice::ega);

    int width() const noexcept override { return EmulatedScreen::width * scale_; }
    int height() const noexcept override;
    std::optional<Palette> palette() const noexcept override;
    std::optional<PixelAspect> pixelAspect() const noexcept override;
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override;
    const std::uint8_t* packedColourRow(int y) const noexcept override;

private:
    void enlargeRow(int screenRow) const noexcept;

    const EmulatedScreen& screen_;
    int scale_ = 1;
    PaletteChoice paletteChoice_ = PaletteChoice::ega;
    std::optional<SharpScaler> stretch_;
    // The screen a byte a pixel for the scaler (room made at the start),
    // unpacked again whenever the screen has changed since.
    mutable std::vector<std::uint8_t> colourNumbers_;
    mutable std::optional<std::uint64_t> unpackedAtChange_;
    // The last enlarged row, packed, and the screen row and change it is of.
    mutable std::vector<std::uint8_t> enlargedRow_;
    mutable int enlargedScreenRow_ = -1;
    mutable std::uint64_t enlargedAtChange_ = 0;
};

} // namespace biorhythm
