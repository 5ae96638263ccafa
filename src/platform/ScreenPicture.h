#pragma once

#include "platform/EmulatedScreen.h"
#include "platform/Picture.h"

namespace biorhythm {

// The emulated screen as a picture: every pixel enlarged to scale x scale,
// or, stretched, shown as the window shows it, at 4:3 (640 x 480 times the
// scale). Stretching keeps the picture sharp: an output row that lies
// within one screen row has exactly its colours, and only a row that
// straddles two screen rows mixes them, in proportion to its share of each.
// An unstretched picture keeps the colour numbers, a stretched one is of
// colours. It reads the screen as it is when each row is asked for.
class ScreenPicture final : public Picture {
public:
    static constexpr int stretchedHeight = 480;

    ScreenPicture(const EmulatedScreen& screen, int scale, bool stretched);

    int width() const noexcept override { return EmulatedScreen::width * scale_; }
    int height() const noexcept override;
    std::optional<Palette> palette() const noexcept override;
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override;

private:
    const EmulatedScreen& screen_;
    int scale_ = 1;
    bool stretched_ = false;
};

} // namespace biorhythm
