/*
 * Turns a palette choice into the sixteen colours to show, and into a word and back; both word
 * functions use the same two constants, so a written word reads back as the same choice.
 */
#include "platform/screen/PaletteChoice.h"

namespace biorhythm {

namespace {

constexpr std::string_view egaWord = "ega";
constexpr std::string_view highContrastWord = "high-contrast";

} // namespace

std::array<std::uint32_t, 16> shownPalette(const std::array<std::uint32_t, 16>& screenPalette, PaletteChoice choice)
{
    if (choice == PaletteChoice::ega) {
        return screenPalette;
    }
    std::array<std::uint32_t, 16> colours = highContrastPalette;
    // Entry 0 of the table gives way here, so a background set on the screen shows under either
    // choice.
    colours[0] = screenPalette[0];
    return colours;
}

PaletteChoice otherPaletteChoice(PaletteChoice choice)
{
    return choice == PaletteChoice::ega ? PaletteChoice::highContrast : PaletteChoice::ega;
}

std::string_view paletteChoiceWord(PaletteChoice choice)
{
    return choice == PaletteChoice::highContrast ? highContrastWord : egaWord;
}

std::optional<PaletteChoice> paletteChoiceFromWord(std::string_view word)
{
    if (word == egaWord) {
        return PaletteChoice::ega;
    }
    if (word == highContrastWord) {
        return PaletteChoice::highContrast;
    }
    return std::nullopt;
}

} // namespace biorhythm
