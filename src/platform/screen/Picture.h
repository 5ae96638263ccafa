#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace biorhythm {

// A picture handed over a row at a time, so that a large one never has to be
// held whole: either colour numbers 0 to 15 with their palette, or colours
// as 0xRRGGBB.
class Picture {
public:
    using Palette = std::array<std::uint32_t, 16>;
    // How wide a pixel is shown against how high.
    struct PixelAspect {
        std::uint32_t width = 1;
        std::uint32_t height = 1;
    };

    virtual ~Picture() = default;
    virtual int width() const noexcept = 0;
    virtual int height() const noexcept = 0;
    // The colours of the colour numbers; nothing for a picture of colours.
    virtual std::optional<Palette> palette() const noexcept = 0;
    // The shape of a pixel where it is not square; nothing for square ones.
    virtual std::optional<PixelAspect> pixelAspect() const noexcept { return std::nullopt; }
    // Fills `pixels` (width() of them) with row y, counted from the top.
    virtual void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept = 0;
    // Row y as colour numbers two a byte, the left one in the high half
    // ((width() + 1) / 2 bytes): what a 16-colour PNG row is. A palette
    // picture gives every row so; a picture of colours, nothing.
    virtual const std::uint8_t* packedColourRow(int /*y*/) const noexcept { return nullptr; }
};

} // namespace biorhythm
