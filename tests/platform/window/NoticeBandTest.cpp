/*
 * Checks the band of text painted over the bottom rows of a picture, and how a line is shortened
 * to fit it. The painting tests fill a buffer with a marker colour, paint one line and count
 * pixels by colour, which shows both what was drawn and what was left alone. The expected amount
 * of text is worked out from the glyph table itself. The last test looks only at the fitted string
 * and paints nothing.
 */
#include "platform/window/NoticeBand.h"

#include "platform/screen/Glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace biorhythm {
namespace {

// The three colours must differ from one another, since the tests tell the picture, the band and
// the text apart by nothing else.
constexpr std::uint32_t untouched = 0x123456;
constexpr std::uint32_t band = 0x0000AA;
constexpr std::uint32_t text = 0xAAAAAA;

struct Painted {
    PixelSize size;
    // Counted in pixels, not bytes, and larger than the width, so a row starts at y * pitch.
    std::size_t pitch;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
    }
    // Takes the rows from top up to but not including bottom, and only the columns within the
    // width; the spare columns are checked on their own.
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

// The number of pixels the line lights at single size. The cast keeps codes from 128 up from
// becoming negative indexes where char is signed.
int litBits(const std::string& line)
{
    int bits = 0;
    for (const char code : line) {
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
    // A band is 21 rows at single size, hence 42 at twice and 84 at four times. The line has 46
    // characters and a margin of one on each side, so at twice the size it needs 48 * 8 * 2 = 768
    // pixels, more than the 600 of the third case.
    const Case cases[] = {
        {{1920, 1080}, 42, 2},
        {{1280, 1024}, 21, 1},
        // Too narrow for the line at twice the size: once.
        {{600, 1080}, 21, 1},
        {{3840, 2160}, 84, 4},
    };
    for (const Case& testCase : cases) {
        const Painted painted = paint(line, testCase.size);
        const int height = noticeBandHeight(testCase.size, line.size());
        ASSERT_EQ(height, testCase.expectedHeight) << testCase.size.width << "x" << testCase.size.height;
        const int top = testCase.size.height - height;
        EXPECT_EQ(painted.count(0, top, untouched), testCase.size.width * top) << "above the band";
        EXPECT_EQ(painted.count(top, testCase.size.height, band) + painted.count(top, testCase.size.height, text),
                  testCase.size.width * height)
            << "inside the band, every pixel is the band's or the text's";
        // A painter that took the width for the pitch, or ran past the right edge, would leave its
        // marks in these spare columns.
        for (int y = 0; y < testCase.size.height; ++y) {
            for (std::size_t x = static_cast<std::size_t>(testCase.size.width); x < painted.pitch; ++x) {
                ASSERT_EQ(painted.pixels[static_cast<std::size_t>(y) * painted.pitch + x], untouched);
            }
        }
        // A lit bit becomes a square of scale by scale pixels, so twice the size gives four times
        // the count. The exact count holds only if the whole line fits; -1 stands for a line that
        // does not.
        const int expectedText = testCase.size.width >= static_cast<int>(line.size() + 2) * 8 * testCase.expectedScale
                                     ? litBits(line) * testCase.expectedScale * testCase.expectedScale
                                     : -1;
        if (expectedText >= 0) {
            EXPECT_EQ(painted.count(top, testCase.size.height, text), expectedText)
                << testCase.size.width << "x" << testCase.size.height;
        }
    }
}

// At 8 pixels a character, 200 of them need 1600 pixels and the output has 320. Some text must
// show, but less than the whole line would light.
TEST(NoticeBand, ALineWiderThanTheOutputIsCutShortAndNothingSpills)
{
    const std::string line(200, 'W');
    const Painted painted = paint(line, PixelSize{320, 200});
    const int top = 200 - noticeBandHeight(PixelSize{320, 200}, line.size());
    EXPECT_GT(painted.count(top, 200, text), 0);
    EXPECT_LT(painted.count(top, 200, text), litBits(line));
    EXPECT_EQ(painted.count(0, top, untouched), 320 * top);
}

// One row less than the 21 of the smallest band gives height 0, and the buffer must stay
// unchanged, spare columns included.
TEST(NoticeBand, AnOutputTooSmallForOneGlyphRowIsLeftAlone)
{
    const Painted painted = paint("no", PixelSize{100, 20});
    EXPECT_EQ(noticeBandHeight(PixelSize{100, 20}, 2), 0);
    EXPECT_TRUE(std::ranges::all_of(painted.pixels, [](std::uint32_t pixel) { return pixel == untouched; }));
}

// A saved picture's path keeps "Saved " and its end, the file's name,
// shortened from the left; other lines are cut at their end.
TEST(NoticeBand, ALongLineIsFittedToTheBandAsItSays)
{
    const std::string path = "Saved /home/someone/a/very/deep/folder/of/pictures/biorhythm-2027-01-02-151900.png";
    // Every case fits the same line; only how much of its start is fixed
    // and the band's width differ.
    struct Case {
        const char* what;
        std::optional<std::size_t> fixedLength;
        int width;
        std::string expected;
    };
    // In 640 pixels there is room for 78 characters: 6 fixed, 3 dots and the last 69 of the path.
    // In 336 there is room for 40, so the last 31 remain. In 80 only 8 fit, fewer than the fixed
    // part and the dots together, and the line is cut at its end instead.
    const Case cases[] = {
        {"a path that fits", 6, 1920, path},
        // 640 / 8 = 80 characters, less a glyph's margin each side.
        {"a path shortened from the left", 6, 640, "Saved ..." + path.substr(path.size() - 69)},
        {"a path in 40 characters", 6, 336, "Saved ..." + path.substr(path.size() - 31)},
        {"a line cut at its end", std::nullopt, 336, path.substr(0, 40)},
        {"no room beside the fixed part: cut at its end", 6, 80, path.substr(0, 8)},
        {"no room at all", 6, 16, ""},
    };
    for (const Case& testCase : cases) {
        const std::string fitted = fittedBandText(BandText{path, testCase.fixedLength}, PixelSize{testCase.width, 480});
        EXPECT_EQ(fitted, testCase.expected) << testCase.what;
        EXPECT_LE(static_cast<int>(fitted.size()) * glyphWidth, std::max(0, testCase.width - 2 * glyphWidth))
            << testCase.what;
    }
    // UTF-8 becomes code page 437, a code a character.
    EXPECT_EQ(fittedBandText(BandText{"Saved /home/jos\xc3\xa9/x.png", 6}, PixelSize{640, 480}),
              "Saved /home/jos\x82/x.png");
}

} // namespace
} // namespace biorhythm
