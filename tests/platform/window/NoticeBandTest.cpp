/*
 * Paints a notice into a buffer pre-filled with a marker colour, then counts pixels to see what
 * changed. paint supplies the buffer, Painted answers questions about it, and litBits works out
 * from the glyph table how many text pixels a line should have. The tests cover the band's height
 * and scale, cutting of long lines, and outputs too low for a band.
 */
#include "platform/window/NoticeBand.h"

#include "platform/screen/Glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

// Differs from both painted colours, so any pixel still holding it was not written.
constexpr std::uint32_t untouched = 0x123456;
constexpr std::uint32_t band = 0x0000AA;
constexpr std::uint32_t text = 0xAAAAAA;

struct Painted {
    PixelSize size;
    // Counted in pixels, not bytes, and larger than the width, so indexing by width would land in
    // the wrong row.
    std::size_t pitch;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
    }
    // Covers rows from top up to but not including bottom, and leaves the spare columns out.
    int count(int top, int bottom, std::uint32_t colour) const
    {
        int found = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < size.width; ++x) {
                found += at(x, y) == colour ? 1 : 0;
            }
        }
        return found;
    }
};

Painted paint(const std::string& line, PixelSize size)
{
    // Spare columns past the width, which must stay as they were.
    Painted painted{size, static_cast<std::size_t>(size.width) + 5, {}};
    painted.pixels.assign(painted.pitch * static_cast<std::size_t>(size.height), untouched);
    paintNoticeBand(line, size, painted.pixels.data(), painted.pitch);
    return painted;
}

int litBits(const std::string& line)
{
    int bits = 0;
    for (const char code : line) {
        // A plain char may be signed, and a code above 127 would then index before the table.
        for (const std::uint8_t row : glyphTable[static_cast<unsigned char>(code)]) {
            bits += __builtin_popcount(row);
        }
    }
    return bits;
}

TEST(NoticeBand, CoversOnlyTheBottomRowsAndShowsEveryGlyphPixel)
{
    const std::string line = "biorhythm: cannot chart \"2-30-90\": no such day";
    struct Case {
        PixelSize size;
        int expectedHeight;
        int expectedScale;
    };
    const Case cases[] = {
        {{1920, 1080}, 42, 2},
        {{1280, 1024}, 21, 1},
        // Too narrow for the line at twice the size: once.
        {{600, 1080}, 21, 1},
        {{3840, 2160}, 84, 4},
    };
    for (const Case& testCase : cases) {
        const Painted painted = paint(line, testCase.size);
        // The height is 21 rows times the scale: 42 at scale 2 and 84 at scale 4.
        const int height = noticeBandHeight(testCase.size, line.size());
        ASSERT_EQ(height, testCase.expectedHeight) << testCase.size.width << "x" << testCase.size.height;
        const int top = testCase.size.height - height;
        EXPECT_EQ(painted.count(0, top, untouched), testCase.size.width * top) << "above the band";
        EXPECT_EQ(painted.count(top, testCase.size.height, band) + painted.count(top, testCase.size.height, text),
                  testCase.size.width * height)
            << "inside the band, every pixel is the band's or the text's";
        for (int y = 0; y < testCase.size.height; ++y) {
            for (std::size_t x = static_cast<std::size_t>(testCase.size.width); x < painted.pitch; ++x) {
                ASSERT_EQ(painted.pixels[static_cast<std::size_t>(y) * painted.pitch + x], untouched);
            }
        }
        // The line has 46 characters; with two spare cells it needs 48 cells of 8 pixels, 384 at
        // scale 1 and 768 at scale 2. When it fits, each lit glyph bit becomes a block of scale by
        // scale pixels. The -1 skips the exact count for a line that would be cut.
        const int expectedText = testCase.size.width >= static_cast<int>(line.size() + 2) * 8 * testCase.expectedScale
                                     ? litBits(line) * testCase.expectedScale * testCase.expectedScale
                                     : -1;
        if (expectedText >= 0) {
            EXPECT_EQ(painted.count(top, testCase.size.height, text), expectedText)
                << testCase.size.width << "x" << testCase.size.height;
        }
    }
}

TEST(NoticeBand, ALineWiderThanTheOutputIsCutShortAndNothingSpills)
{
    // 200 cells of 8 pixels need 1600, and the output has 320.
    const std::string line(200, 'W');
    const Painted painted = paint(line, PixelSize{320, 200});
    const int top = 200 - noticeBandHeight(PixelSize{320, 200}, line.size());
    EXPECT_GT(painted.count(top, 200, text), 0);
    EXPECT_LT(painted.count(top, 200, text), litBits(line));
    EXPECT_EQ(painted.count(0, top, untouched), 320 * top);
}

TEST(NoticeBand, AnOutputTooSmallForOneGlyphRowIsLeftAlone)
{
    // One row short of the 21 that the smallest band takes.
    const Painted painted = paint("no", PixelSize{100, 20});
    EXPECT_EQ(noticeBandHeight(PixelSize{100, 20}, 2), 0);
    EXPECT_TRUE(std::ranges::all_of(painted.pixels, [](std::uint32_t pixel) { return pixel == untouched; }));
}

} // namespace
} // namespace biorhythm
