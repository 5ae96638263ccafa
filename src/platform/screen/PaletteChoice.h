#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace biorhythm {

// How the screen's 16 colour numbers are shown. The colour numbers, and so
// every pixel of the screen, are the same either way: only the colours they
// stand for differ.
enum class PaletteChoice {
    // The standard EGA colours.
    ega,
    // Every colour at least 4.5 : 1 against the black background, by the
    // WCAG 2 relative luminance, so that the dark blue of the Physical
    // legend and the title reads on a phone outdoors; each keeps its hue,
    // and the 16 stay told apart.
    highContrast,
};

// 0xRRGGBB of colours 1 to 15 in high contrast; colour 0 is the screen's
// background, whatever it is set to.
inline constexpr std::array<std::uint32_t, 16> highContrastPalette{
    0x000000, 0x5A8CFF, 0x00AA00, 0x00AAAA, 0xFF4A4A, 0xE050E0, 0xD87A00, 0xC0C0C0,
    0x8A8A8A, 0x9CBEFF, 0x55FF55, 0x55FFFF, 0xFF9A9A, 0xFF9CFF, 0xFFFF55, 0xFFFFFF,
};

// The screen on paper, which saves ink: colour 0, the background, is white,
// and every other colour is darkened to at least 4.5 : 1 against it. White
// and the greys are the text's ink, so the brightest on the screen is the
// darkest on paper.
inline constexpr std::array<std::uint32_t, 16> printPalette{
    0xFFFFFF, 0x0000AA, 0x005C00, 0x006A6A, 0x9A0000, 0x780078, 0x8A4500, 0x4A4A4A,
    0x707070, 0x4848E8, 0x3A8200, 0x0A6E8A, 0xD43030, 0xB83CB8, 0x6E6E00, 0x000000,
};

// The colours a screen whose own palette is `screenPalette` is shown in:
// that palette itself, or the high-contrast one with the screen's colour 0.
std::array<std::uint32_t, 16> shownPalette(const std::array<std::uint32_t, 16>& screenPalette, PaletteChoice choice);

// The other choice, for a key or a control that switches between the two.
PaletteChoice otherPaletteChoice(PaletteChoice choice);

// The word for a choice where it is written down ("ega", "high-contrast":
// biorhythm-shot's --palette, the window's settings file) and back.
std::string_view paletteChoiceWord(PaletteChoice choice);
std::optional<PaletteChoice> paletteChoiceFromWord(std::string_view word);

} // namespace biorhythm
