/*
 * Compares pictures made from an emulated screen with the screen's own pixels. Unstretched, a
 * picture holds colour numbers at a whole scale, with a palette beside them and the same numbers
 * also on offer packed two to a byte. Stretched to 4:3, it holds finished colours and no palette,
 * and an output row that spans two screen rows mixes them. A picture follows its screen, so some
 * tests draw after building one and expect the next row read to show the change.
 */
#include "platform/screen/ScreenPicture.h"

#include "platform/screen/Palette.h"
#include "platform/screen/PaletteChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace biorhythm {
namespace {

std::vector<std::uint32_t> rowOf(const Picture& picture, int y)
{
    // fillRow writes into a buffer the caller has sized, one value per output pixel: colour
    // numbers when unstretched, 0xRRGGBB colours when stretched.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width()));
    picture.fillRow(y, pixels);
    return pixels;
}

// A screen whose every pixel differs from its neighbours in some way.
EmulatedScreen busyScreen()
{
    EmulatedScreen screen;
    screen.setBackgroundColour(1);
    screen.setTextColour(14);
    screen.printText("Chart for March 15");
    screen.drawLine(0, 349, 639, 0, 12, 0xFFFF);
    // A dotted line directly above a solid one in another colour makes a row read one too high or
    // too low show up.
    screen.drawLine(0, 200, 639, 200, 10, 0xAAAA);
    screen.drawLine(0, 201, 639, 201, 15, 0xFFFF);
    screen.drawBox(100, 100, 300, 150);
    return screen;
}

// A plain sum of the channels, not perceived brightness. Being linear, it follows a mix of two
// rows in proportion, which the column test below relies on.
int brightness(std::uint32_t colour)
{
    return static_cast<int>(((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF));
}

TEST(ScreenPicture, EnlargedEveryPixelBecomesAScaleByScaleSquareOfItsColourNumber)
{
    const EmulatedScreen screen = busyScreen();
    for (const int scale : {1, 2, 3, 8}) {
        SCOPED_TRACE(scale);
        const ScreenPicture picture(screen, scale, false);
        ASSERT_EQ(picture.width(), 640 * scale);
        ASSERT_EQ(picture.height(), 350 * scale);
        EXPECT_EQ(picture.palette(), screen.palette());
        int mismatches = 0;
        // At scale 8 only every fifth row is read to save time. As 5 and 8 share no factor, the
        // sample still meets all eight output rows that a screen row can have.
        for (int y = 0; y < picture.height(); y += (scale == 8 ? 5 : 1)) {
            const std::vector<std::uint32_t> row = rowOf(picture, y);
            for (int x = 0; x < picture.width(); ++x) {
                mismatches += row[static_cast<std::size_t>(x)] != screen.pixel(x / scale, y / scale) ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The packed rows a writer takes as they are: each the enlarged row's colour
// numbers two a byte, built once for the rows of one screen row and built
// again when the screen changes.
TEST(ScreenPicture, PackedRowsHoldTheEnlargedColourNumbersAsTheScreenIsNow)
{
    EmulatedScreen screen = busyScreen();
    for (const int scale : {1, 2, 3, 8}) {
        SCOPED_TRACE(scale);
        const ScreenPicture picture(screen, scale, false);
        const auto width = static_cast<std::size_t>(picture.width());
        // These take in both sides of the step from one screen row to the next, the two lines
        // drawn at 200 and 201, and the picture's last row.
        for (const int y : {0, 1, scale - 1, scale, 7 * scale + 1, 200 * scale, 201 * scale, picture.height() - 1}) {
            for (const bool changed : {false, true}) {
                if (changed) {
                    // Redrawn in another colour between two rows of one
                    // screen row.
                    const int screenRow = y / scale;
                    // The colour runs from 2 to 8, so it is a valid number and never the
                    // background's 0.
                    screen.drawLine(0, screenRow, 639, screenRow, static_cast<std::uint8_t>(y % 7 + 2), 0xF0F0);
                }
                // Asked for before rowOf, so the packed row has to notice the redrawing by itself.
                const std::uint8_t* const packed = picture.packedColourRow(y);
                ASSERT_NE(packed, nullptr) << y;
                const std::vector<std::uint32_t> expected = rowOf(picture, y);
                for (std::size_t x = 0; x < width; ++x) {
                    // Even columns sit in the high four bits, odd ones in the low: column 5 is the
                    // low half of byte 2. At scale 3 the copies of one screen pixel straddle
                    // bytes, the first filling byte 0 and the high half of byte 1.
                    const int colour = x % 2 == 0 ? packed[x / 2] >> 4 : packed[x / 2] & 15;
                    ASSERT_EQ(static_cast<std::uint32_t>(colour), expected[x]) << "row " << y << ", column " << x;
                }
            }
        }
        EXPECT_EQ(picture.packedColourRow(picture.height()), nullptr);
        EXPECT_EQ(picture.packedColourRow(-1), nullptr);
    }
    // A stretched picture holds mixed colours, which have no colour number to pack.
    EXPECT_EQ(ScreenPicture(screen, 2, true).packedColourRow(0), nullptr);
}

// A 640 x 350 screen is shown at 4:3, so its pixels are 35 wide to 48
// high, whatever the scale; stretched to 4:3 they are square.
TEST(ScreenPicture, PixelsAreThirtyFiveByFortyEightUnlessStretched)
{
    const EmulatedScreen screen;
    for (const int scale : {1, 3}) {
        // A pixel is 4/640 of the height unit wide and 3/350 high, and 4 x 350 to 3 x 640 is 1400
        // to 1920, or 35 to 48.
        const std::optional<Picture::PixelAspect> aspect = ScreenPicture(screen, scale, false).pixelAspect();
        ASSERT_TRUE(aspect.has_value()) << scale;
        EXPECT_EQ(aspect->width, 35u) << scale;
        EXPECT_EQ(aspect->height, 48u) << scale;
        EXPECT_FALSE(ScreenPicture(screen, scale, true).pixelAspect().has_value()) << scale;
    }
}

TEST(ScreenPicture, StretchedItIsFourByThreeInColours)
{
    const EmulatedScreen screen = busyScreen();
    for (const int scale : {1, 2, 8}) {
        const ScreenPicture picture(screen, scale, true);
        EXPECT_EQ(picture.width(), 640 * scale) << scale;
        EXPECT_EQ(picture.height(), 480 * scale) << scale;
        EXPECT_FALSE(picture.palette().has_value()) << scale;
    }
}

TEST(ScreenPicture, EveryRowShowsTheScreenAsItIsWhenTheRowIsAskedFor)
{
    for (const bool stretched : {false, true}) {
        SCOPED_TRACE(stretched);
        EmulatedScreen screen = busyScreen();
        const ScreenPicture picture(screen, 1, stretched);
        // Reading the row once before the screen is cleared would expose a row kept from the first
        // call.
        const std::vector<std::uint32_t> before = rowOf(picture, 0);
        screen.clear();
        const std::vector<std::uint32_t> after = rowOf(picture, 0);
        EXPECT_NE(before, after);
        EXPECT_TRUE(std::ranges::all_of(
            after, [&](std::uint32_t value) { return value == (stretched ? screen.palette()[0] : 0u); }));
    }
}

TEST(ScreenPicture, StretchedRowsWithinOneScreenRowAreExactAndOthersMixTheirTwoRows)
{
    const EmulatedScreen screen = busyScreen();
    const std::array<std::uint32_t, 16> palette = screen.palette();
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const ScreenPicture picture(screen, scale, true);
        // 350 / 480 is about 0.73 at scale 1 and half that at scale 2. Being below 1, it lets an
        // output row touch two screen rows at most.
        const double screenRowsPerOutputRow = 350.0 / picture.height();
        int exactRows = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const double top = y * screenRowsPerOutputRow;
            const double bottom = (y + 1) * screenRowsPerOutputRow;
            const int first = static_cast<int>(top);
            // The ceiling less one keeps a bottom edge that falls exactly on a boundary out of the
            // next row: 35.0 gives 34. At scale 1, output row 0 covers 0 to 0.73 and is exact,
            // while row 1 covers 0.73 to 1.46 and mixes rows 0 and 1. The limit of 349 guards the
            // last row against rounding.
            const int last = std::min(349, static_cast<int>(std::ceil(bottom)) - 1);
            const std::vector<std::uint32_t> row = rowOf(picture, y);
            for (int x = 0; x < picture.width(); ++x) {
                const std::uint32_t upper = palette[screen.pixel(x / scale, first)];
                const std::uint32_t lower = palette[screen.pixel(x / scale, last)];
                const std::uint32_t shown = row[static_cast<std::size_t>(x)];
                if (first == last) {
                    ASSERT_EQ(shown, upper) << x << ", " << y;
                    continue;
                }
                for (const int shift : {16, 8, 0}) {
                    const auto channel = [shift](std::uint32_t colour) {
                        return static_cast<int>((colour >> shift) & 0xFF);
                    };
                    // Each channel must lie between those of the two rows. This does not fix the
                    // proportion of the mix; the column sums in the next test do.
                    ASSERT_GE(channel(shown), std::min(channel(upper), channel(lower))) << x << ", " << y;
                    ASSERT_LE(channel(shown), std::max(channel(upper), channel(lower))) << x << ", " << y;
                }
            }
            exactRows += first == last ? 1 : 0;
        }
        // 350 screen rows in 480 output rows: most rows lie within one.
        EXPECT_GT(exactRows, picture.height() / 4);
    }
}

TEST(ScreenPicture, StretchingKeepsTheLightOfEveryColumn)
{
    // Summed down a column, the light of the stretched picture is that of the
    // screen times the stretch, up to the rounding of each row; a row mixed
    // in the wrong proportion would tip the sum.
    EmulatedScreen screen;
    for (int y = 0; y < 350; y += 3) {
        screen.drawLine(0, y, 639, y, 15, 0xFFFF);
    }
    // Column 7 gets a broken vertical line on top of the white rows, so its light is spread
    // differently from that of columns 0 and 100.
    screen.drawLine(7, 0, 7, 349, 12, 0xF0F0);
    const ScreenPicture picture(screen, 1, true);
    const std::array<std::uint32_t, 16> palette = screen.palette();
    for (const int x : {0, 7, 100}) {
        long screenLight = 0;
        for (int y = 0; y < 350; ++y) {
            screenLight += brightness(palette[screen.pixel(x, y)]);
        }
        long shownLight = 0;
        for (int y = 0; y < picture.height(); ++y) {
            shownLight += brightness(rowOf(picture, y)[static_cast<std::size_t>(x)]);
        }
        const double expected = static_cast<double>(screenLight) * picture.height() / 350.0;
        // Rounding can shift each of three channels by half a step, so 1.5 per output row, or 720
        // over 480 rows.
        EXPECT_NEAR(static_cast<double>(shownLight), expected, 1.5 * picture.height()) << x;
    }
}

TEST(ScreenPicture, AScreenOfOneColourStaysThatColourEverywhere)
{
    EmulatedScreen screen;
    screen.setBackgroundColour(4);
    const ScreenPicture picture(screen, 3, true);
    for (int y = 0; y < picture.height(); y += 7) {
        for (const std::uint32_t colour : rowOf(picture, y)) {
            // The pixels are all colour number 0, shown as the background. Mixing two equal rows
            // must return that very colour, with no loss to rounding.
            ASSERT_EQ(colour, egaRegisterColour(4)) << y;
        }
    }
}

// Only the colours differ: the colour numbers, and the background's colour,
// are the screen's.
TEST(ScreenPicture, HighContrastChangesTheColoursAndNothingElse)
{
    EmulatedScreen screen = busyScreen();
    const ScreenPicture ega(screen, 2, false);
    const ScreenPicture contrast(screen, 2, false, PaletteChoice::highContrast);
    ASSERT_TRUE(contrast.palette().has_value());
    // busyScreen sets background 1, and entry 0 keeps it in place of the high-contrast palette's
    // own.
    EXPECT_EQ(contrast.palette()->at(0), egaRegisterColour(1));
    for (std::size_t colour = 1; colour < 16; ++colour) {
        EXPECT_EQ(contrast.palette()->at(colour), highContrastPalette.at(colour)) << colour;
    }
    for (int y = 0; y < contrast.height(); y += 3) {
        // At scale 2 a row is 1280 pixels, so 640 packed bytes. Two calls mark the ends of the
        // range, so both must return the same address for one row.
        ASSERT_TRUE(std::equal(contrast.packedColourRow(y), contrast.packedColourRow(y) + 640, ega.packedColourRow(y)))
            << y;
        ASSERT_EQ(rowOf(contrast, y), rowOf(ega, y)) << y;
    }

    // Stretched, the picture is of those colours.
    screen.setBackgroundColour(0);
    // Clearing removes the busy drawing, so that only the five lines drawn next stand out from the
    // background.
    screen.clear();
    for (int y = 100; y < 105; ++y) {
        screen.drawLine(0, y, 639, y, 1, 0xFFFF);
    }
    const ScreenPicture stretched(screen, 1, true, PaletteChoice::highContrast);
    // Output row 140 lies within screen rows 100 to 104.
    const std::vector<std::uint32_t> line = rowOf(stretched, 140);
    // Output row 140 spans 102.08 to 102.81 in screen rows, all inside row 102, so the palette's
    // colour must come through unmixed.
    EXPECT_TRUE(std::ranges::all_of(line, [](std::uint32_t colour) { return colour == highContrastPalette[1]; }));
    EXPECT_TRUE(std::ranges::all_of(rowOf(stretched, 0), [](std::uint32_t colour) { return colour == 0; }));
}

} // namespace
} // namespace biorhythm
