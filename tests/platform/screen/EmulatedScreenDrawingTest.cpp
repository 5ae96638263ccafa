/*
 * Draws points, lines, boxes and cells on an emulated screen of 640 by 350 pixels and checks what
 * lands there. Many tests collect the pixels that are not colour 0 and compare them with a set
 * built by hand, so a stray pixel fails as surely as a missing one. That set holds no colours, so
 * these are read pixel by pixel. Drawing also moves a graphics position that a later line can
 * start from, so the order of calls within a test matters.
 */
#include "platform/screen/EmulatedScreen.h"
#include "runtime/ProgramFailure.h"
#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace biorhythm {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Colour 0 counts as unlit, so a pixel drawn in colour 0 is missing from the set. Pairs sort by x
// first, which makes the last element one in the rightmost lit column.
PixelSet litPixels(const EmulatedScreen& screen)
{
    PixelSet lit;
    for (int y = 0; y < EmulatedScreen::height; ++y) {
        for (int x = 0; x < EmulatedScreen::width; ++x) {
            if (screen.pixel(x, y) != 0) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

TEST(EmulatedScreenDrawing, RealCoordinatesRoundHalvesToEven)
{
    struct Case {
        long double x, y;
        int expectedX, expectedY;
    };
    // A half goes to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4, and -0.5 becomes 0,
    // which is still on the screen. The values just beside a half, 10.4999 and 7.5001, go to the
    // nearest number as usual.
    for (const Case& c : std::vector<Case>{{2.5L, 3.5L, 2, 4},
                                           {1.5L, 0.5L, 2, 0},
                                           {10.4999L, 7.5001L, 10, 8},
                                           {-0.5L, 0.4L, 0, 0},
                                           {638.5L, 348.5L, 638, 348}}) {
        EmulatedScreen screen;
        screen.plotPoint(c.x, c.y);
        EXPECT_EQ(litPixels(screen), (PixelSet{{c.expectedX, c.expectedY}})) << c.x << "," << c.y;
        EXPECT_EQ(screen.graphicsPosition().x, c.expectedX);
        EXPECT_EQ(screen.graphicsPosition().y, c.expectedY);
    }
}

TEST(EmulatedScreenDrawing, LinesAreClippedAtEveryEdge)
{
    EmulatedScreen screen;
    // Each line has one end off the screen and keeps only the part inside: x from -10 to 3 leaves
    // columns 0 to 3.
    screen.drawLine(-10, 5, 3, 5, 15, 0xFFFF);     // left
    screen.drawLine(636, 9, 700, 9, 15, 0xFFFF);   // right
    screen.drawLine(20, -40, 20, 1, 15, 0xFFFF);   // top
    screen.drawLine(30, 347, 30, 400, 15, 0xFFFF); // bottom
    PixelSet expected;
    for (int x = 0; x <= 3; ++x) {
        expected.insert({x, 5});
    }
    for (int x = 636; x <= 639; ++x) {
        expected.insert({x, 9});
    }
    expected.insert({20, 0});
    expected.insert({20, 1});
    for (int y = 347; y <= 349; ++y) {
        expected.insert({30, y});
    }
    EXPECT_EQ(litPixels(screen), expected);
}

TEST(EmulatedScreenDrawing, StyleStartsWithBitFifteenAtTheLeftEnd)
{
    EmulatedScreen screen;
    // Style 0x0800 has only bit 11 set, the fifth from the top, so the first lit pixel is 1 + 4 =
    // 5 and the next ones follow every 16 columns. The last is 5 + 39 * 16 = 629.
    screen.drawLine(1, 95, 640, 95, 13, 0x0800);
    PixelSet expected;
    for (int x = 5; x <= 639; x += 16) {
        expected.insert({x, 95});
    }
    EXPECT_EQ(litPixels(screen), expected);
    EXPECT_EQ(expected.rbegin()->first, 629);
    EXPECT_EQ(screen.pixel(5, 95), 13);
}

TEST(EmulatedScreenDrawing, LineDrawnFromTheEndWithTheSmallerX)
{
    // Written right to left, the style still starts at the left end.
    EmulatedScreen screen;
    // Bit 14 is the second of the style, hence x = 1; counted from the right end it would light x
    // = 9. The graphics position still follows the order of the arguments and ends at the second
    // point, x = 0.
    screen.drawLine(10, 2, 0, 2, 15, 0x4000);
    EXPECT_EQ(litPixels(screen), (PixelSet{{1, 2}}));
    EXPECT_EQ(screen.graphicsPosition().x, 0);
}

TEST(EmulatedScreenDrawing, VerticalLineStyleStartsAtTheSecondPoint)
{
    EmulatedScreen screen;
    // Counted from y = 58, the empty high half of 0x00FF leaves 58 to 65 dark and the low half
    // lights 66 to 73. The 248 points make fifteen and a half periods, so the last lit run is 290
    // to 297.
    screen.drawLine(115, 305, 115, 58, 8, 0x00FF);
    PixelSet expected;
    for (int start = 66; start <= 290; start += 16) {
        for (int y = start; y < start + 8; ++y) {
            expected.insert({115, y});
        }
    }
    EXPECT_EQ(litPixels(screen), expected);
    EXPECT_EQ(screen.pixel(115, 297), 8);
    EXPECT_EQ(screen.graphicsPosition().y, 58);
}

TEST(EmulatedScreenDrawing, BothEndPointsOfASlopedLineAreLit)
{
    // A flat slope, the same one reversed, and a steep one. The last spans 4 columns and 38 rows,
    // so it must light 39 pixels.
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{{3, 3, 17, 8}, {17, 8, 3, 3}, {5, 40, 9, 2}}) {
        EmulatedScreen screen;
        screen.drawLine(x1, y1, x2, y2, 15, 0xFFFF);
        EXPECT_EQ(screen.pixel(x1, y1), 15);
        EXPECT_EQ(screen.pixel(x2, y2), 15);
        // One pixel per step along the longer axis.
        EXPECT_EQ(litPixels(screen).size(),
                  static_cast<std::size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1));
    }
}

TEST(EmulatedScreenDrawing, BoxIsASolidWhiteOutline)
{
    EmulatedScreen screen;
    // Both corners belong to the outline. The exact comparison below also requires the inside to
    // stay dark.
    screen.drawBox(108, 306, 122, 348);
    PixelSet expected;
    for (int x = 108; x <= 122; ++x) {
        expected.insert({x, 306});
        expected.insert({x, 348});
    }
    for (int y = 306; y <= 348; ++y) {
        expected.insert({108, y});
        expected.insert({122, y});
    }
    EXPECT_EQ(litPixels(screen), expected);
    EXPECT_EQ(screen.pixel(108, 306), 15);
    EXPECT_EQ(screen.pixel(122, 348), 15);
}

TEST(EmulatedScreenDrawing, PixelsAreReplacedNotCombined)
{
    EmulatedScreen screen;
    screen.drawLine(0, 0, 20, 0, 9, 0xFFFF);
    // Style 0xF0F0 paints four pixels and skips four. Pixel 0 turns from 9 to 6, where combining
    // the bits by OR or XOR would give 15, and pixel 4 lies in a gap and keeps its 9.
    screen.drawLine(0, 0, 20, 0, 6, 0xF0F0);
    EXPECT_EQ(screen.pixel(0, 0), 6);
    EXPECT_EQ(screen.pixel(4, 0), 9);
    // Colour 0 is drawn like the others, so a solid line of it erases.
    screen.drawLine(0, 0, 20, 0, 0, 0xFFFF);
    EXPECT_TRUE(litPixels(screen).empty());
}

// Two pixels share a byte of the screen: each must be written without
// touching its neighbour, and every way of reading them must agree.
TEST(EmulatedScreenDrawing, NeighbouringPixelsKeepEachOther)
{
    EmulatedScreen screen;
    screen.drawLine(0, 0, 0, 3, 9, 0xFFFF); // even column
    screen.drawLine(1, 0, 1, 3, 6, 0xFFFF); // odd column
    screen.drawLine(1, 2, 1, 3, 0, 0xFFFF); // blanked again, beside a lit pixel
    screen.drawLine(638, 5, 639, 5, 15, 0xFFFF);
    screen.fillCell(2, 2, 12); // columns 8 to 15, rows 14 to 27
    screen.paintCell(3, 3, 'W', 10);

    EXPECT_EQ(screen.pixel(0, 0), 9);
    EXPECT_EQ(screen.pixel(1, 0), 6);
    EXPECT_EQ(screen.pixel(0, 2), 9);
    EXPECT_EQ(screen.pixel(1, 2), 0);
    EXPECT_EQ(screen.packedRow(0)[0], 0x96); // the left pixel in the high half
    // The odd column was blanked in this row, so only the low half of the byte is 0 and the 9
    // beside it remains.
    EXPECT_EQ(screen.packedRow(2)[0], 0x90);
    EXPECT_EQ(screen.packedRow(5)[EmulatedScreen::rowBytes - 1], 0xFF);
    EXPECT_EQ(screen.pixel(7, 14), 0);
    EXPECT_EQ(screen.pixel(8, 14), 12);
    EXPECT_EQ(screen.pixel(15, 27), 12);
    EXPECT_EQ(screen.pixel(16, 27), 0);

    const std::vector<std::uint8_t> numbers = screen.colourNumbers();
    int mismatches = 0;
    for (int y = 0; y < EmulatedScreen::height; ++y) {
        const std::uint8_t* const row = screen.packedRow(y);
        for (int x = 0; x < EmulatedScreen::width; ++x) {
            // An even column sits in the high four bits of its byte, an odd one in the low four.
            // Mismatches are counted rather than expected one by one, so a fault gives one message
            // instead of up to 224,000.
            const int packed = (x & 1) == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
            const int number = numbers[static_cast<std::size_t>(y * EmulatedScreen::width + x)];
            mismatches += packed != screen.pixel(x, y) || number != screen.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_NE(std::ranges::count(numbers, 10), 0); // the glyph's ink
}

TEST(EmulatedScreenDrawing, LineToStartsAtTheGraphicsPosition)
{
    EmulatedScreen screen;
    screen.plotPoint(10, 10);
    // Each line leaves the graphics position at its end. The second one therefore starts at (14,
    // 10) and repaints that shared corner in colour 4, which makes 5 + 3 - 1 = 7 lit pixels.
    screen.drawLineTo(14, 10, 2, 0xFFFF);
    screen.drawLineTo(14, 12, 4, 0xFFFF);
    EXPECT_EQ(screen.pixel(10, 10), 2);
    EXPECT_EQ(screen.pixel(14, 10), 4);
    EXPECT_EQ(screen.pixel(14, 12), 4);
    EXPECT_EQ(litPixels(screen).size(), 7U);
}

TEST(EmulatedScreenDrawing, CoordinatesBeyondSixteenBitsFailWithOverflow)
{
    EmulatedScreen screen;
    EXPECT_EQ(testSupport::failureOf([&] { screen.drawLine(0, 0, 40000, 0, 15, 0xFFFF); }), FailureCode::overflow);
    // The range is checked after rounding: 32767.5 becomes 32768 and fails, while 32767.4 becomes
    // 32767 and -32768.5 becomes -32768, which both fit. That last point is accepted but lies off
    // the screen, so nothing is lit at the end.
    EXPECT_EQ(testSupport::failureOf([&] { screen.plotPoint(32767.5L, 0); }), FailureCode::overflow);
    EXPECT_EQ(testSupport::failureOf([&] { screen.plotPoint(0, -32768.6L); }), FailureCode::overflow);
    EXPECT_EQ(testSupport::failureOf([&] { screen.plotPoint(32767.4L, -32768.5L); }), std::nullopt);
    EXPECT_TRUE(litPixels(screen).empty());
}

TEST(EmulatedScreenDrawing, ChangeCountGrowsOnlyWhenAPixelChanges)
{
    EmulatedScreen screen;
    const auto before = screen.changeCount();
    // Colour 0 over a blank screen alters nothing, and neither does the same line drawn twice
    // further down, so the count must stand still both times.
    screen.drawLine(0, 0, 5, 0, 0, 0xFFFF);
    EXPECT_EQ(screen.changeCount(), before);
    screen.drawLine(0, 0, 5, 0, 3, 0xFFFF);
    const auto afterDrawing = screen.changeCount();
    EXPECT_GT(afterDrawing, before);
    screen.drawLine(0, 0, 5, 0, 3, 0xFFFF);
    EXPECT_EQ(screen.changeCount(), afterDrawing);
}

} // namespace
} // namespace biorhythm
