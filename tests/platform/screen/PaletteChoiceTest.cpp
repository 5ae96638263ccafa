/*
 * Measures the fixed palettes with two formulas of its own: a contrast ratio for legibility and a
 * Lab distance for telling colours apart, both built on the same split of a 0xRRGGBB value into
 * channels. The ratio is first checked against known figures, then a parameterised test applies
 * both measures to each palette on its background. The remaining tests cover the palette shown for
 * a screen, the switch between the two choices, and the words that stand for them.
 */
#include "platform/screen/PaletteChoice.h"

#include "platform/screen/Palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace biorhythm {
namespace {

double channel(std::uint32_t colour, int shift)
{
    return static_cast<double>((colour >> shift) & 0xFFu) / 255.0;
}

// WCAG 2's relative luminance of an sRGB colour.
double luminance(std::uint32_t colour)
{
    // The luminance weights hold for linear light, so the sRGB curve is undone first. Dark values
    // lie on its straight piece, the rest on the power curve.
    const auto linear = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(channel(colour, 16)) + 0.7152 * linear(channel(colour, 8))
           + 0.0722 * linear(channel(colour, 0));
}

double contrast(std::uint32_t first, std::uint32_t second)
{
    // The 0.05 keeps black from causing a division by zero and fixes the top of the scale: white
    // on black is 1.05 / 0.05 = 21.
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    // The lighter colour is always divided by the darker, so argument order does not matter and
    // the result is at least 1.
    return a > b ? a / b : b / a;
}

// CIE 1976 L*a*b*, D65, for how far apart two colours look.
std::array<double, 3> lab(std::uint32_t colour)
{
    const auto linear = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const double red = linear(channel(colour, 16));
    const double green = linear(channel(colour, 8));
    const double blue = linear(channel(colour, 0));
    // The straight piece meets the cube root at 216/24389, where both give 6/29; it spares
    // near-black colours the root's very steep start.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    // Dividing by the white point brings white to x = y = z = 1, thus L* 100 with a* and b* near
    // 0. Its Y is already 1, so the next line needs no division.
    const double x = f((0.4124 * red + 0.3576 * green + 0.1805 * blue) / 0.95047);
    const double y = f(0.2126 * red + 0.7152 * green + 0.0722 * blue);
    const double z = f((0.0193 * red + 0.1192 * green + 0.9505 * blue) / 1.08883);
    return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

double colourDistance(std::uint32_t first, std::uint32_t second)
{
    const std::array<double, 3> a = lab(first);
    const std::array<double, 3> b = lab(second);
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The figure the formula is checked by: the EGA's own dark blue on black.
TEST(PaletteContrast, TheFormulaGivesTheKnownRatios)
{
    EXPECT_NEAR(contrast(0x0000AA, 0x000000), 1.58, 0.01);
    EXPECT_NEAR(contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    // Grey 0x76 is 0.463 of full scale and about 0.181 in linear light: 1.05 / 0.231 = 4.54, just
    // over the 4.5 asked of the palettes below.
    EXPECT_NEAR(contrast(0x767676, 0xFFFFFF), 4.54, 0.01);
}

struct Rendition {
    const char* name;
    std::array<std::uint32_t, 16> colours;
    std::uint32_t background;
};

class PaletteRendition : public testing::TestWithParam<Rendition> {};

// Every colour reads as text on the background, and no two colour numbers
// look alike (a CIE76 distance of 15 is plainly another colour).
TEST_P(PaletteRendition, EveryColourReadsOnTheBackgroundAndTheyStayApart)
{
    const Rendition& rendition = GetParam();
    // Colour 0 is the background itself, whose contrast with itself would be 1, so the loops start
    // at 1.
    EXPECT_EQ(rendition.colours[0], rendition.background);
    for (std::size_t colour = 1; colour < 16; ++colour) {
        EXPECT_GE(contrast(rendition.colours[colour], rendition.background), 4.5) << colour;
        for (std::size_t other = colour + 1; other < 16; ++other) {
            EXPECT_GE(colourDistance(rendition.colours[colour], rendition.colours[other]), 15.0)
                << colour << " and " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renditions, PaletteRendition,
                         testing::Values(Rendition{"HighContrastOnBlack", highContrastPalette, 0x000000},
                                         Rendition{"PrintOnWhite", printPalette, 0xFFFFFF}),
                         [](const testing::TestParamInfo<Rendition>& tested) {
                             // GoogleTest makes this part of the test's name, so a Rendition's
                             // name may hold only letters, digits and underscores and must be
                             // unique.
                             return std::string(tested.param.name);
                         });

TEST(PaletteChoice, EgaIsTheScreensOwnAndHighContrastKeepsItsBackground)
{
    std::array<std::uint32_t, 16> screen = standardPalette;
    // A background other than the high-contrast palette's own black shows whether entry 0 comes
    // from the screen.
    screen[0] = egaRegisterColour(1);
    EXPECT_EQ(shownPalette(screen, PaletteChoice::ega), screen);
    std::array<std::uint32_t, 16> expected = highContrastPalette;
    expected[0] = egaRegisterColour(1);
    EXPECT_EQ(shownPalette(screen, PaletteChoice::highContrast), expected);
    EXPECT_EQ(otherPaletteChoice(PaletteChoice::ega), PaletteChoice::highContrast);
    EXPECT_EQ(otherPaletteChoice(PaletteChoice::highContrast), PaletteChoice::ega);
}

TEST(PaletteChoice, WordsReadBackAndNothingElseIsAChoice)
{
    for (const PaletteChoice choice : {PaletteChoice::ega, PaletteChoice::highContrast}) {
        EXPECT_EQ(paletteChoiceFromWord(paletteChoiceWord(choice)), choice);
    }
    EXPECT_EQ(paletteChoiceWord(PaletteChoice::highContrast), "high-contrast");
    // The match is exact: a different case, a space for the hyphen or a trailing blank is refused.
    for (const char* word : {"", "EGA", "high contrast", "highContrast", "ega "}) {
        EXPECT_EQ(paletteChoiceFromWord(word), std::nullopt) << word;
    }
}

} // namespace
} // namespace biorhythm
