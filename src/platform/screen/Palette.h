#pragma once

#include <array>
#include <cstdint>

namespace biorhythm {

// 0xRRGGBB of the 16 standard colours, indexed by colour number.
inline constexpr std::array<std::uint32_t, 16> standardPalette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The 64-colour register value of the EGA (bits rgbRGB, low bits at two
// thirds intensity, high bits at one third) as 0xRRGGBB.
constexpr std::uint32_t egaRegisterColour(int value)
{
    const auto channel = [value](int highBit, int lowBit) -> std::uint32_t {
        return ((value >> highBit) & 1) * 0xAAu + ((value >> lowBit) & 1) * 0x55u;
    };
    return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

} // namespace biorhythm
