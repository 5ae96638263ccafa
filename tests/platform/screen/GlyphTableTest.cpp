#include "platform/screen/Glyphs.h"
#include "platform/text/CodePage437.h"

#include "BitmapFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

// The generated table is checked against the font it was made from, read
// afresh here, and against what the characters must look like whatever the
// font: arrows point their way, letters share a baseline, box lines join.
class GlyphTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = std::make_unique<BitmapFont>(BIORHYTHM_FONT_PATH, glyphWidth, glyphHeight); }
    static void TearDownTestSuite() { font_.reset(); }

    static CellGlyph fontGlyph(char32_t character)
    {
        const std::optional<CellGlyph> glyph = font_->glyphFor(character);
        if (!glyph) {
            ADD_FAILURE() << "the font has no glyph for U+" << std::hex << static_cast<unsigned>(character);
            return {};
        }
        return *glyph;
    }

    static inline std::unique_ptr<BitmapFont> font_;
};

CellGlyph asCellGlyph(const Glyph& glyph)
{
    return CellGlyph{std::vector<std::uint8_t>(glyph.begin(), glyph.end())};
}

bool inked(const Glyph& glyph, int x, int y)
{
    return ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
}

// The lowest and highest rows with ink.
std::pair<int, int> inkRows(const Glyph& glyph)
{
    int top = glyphHeight;
    int bottom = -1;
    for (int y = 0; y < glyphHeight; ++y) {
        if (glyph[static_cast<std::size_t>(y)] != 0) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return {top, bottom};
}

TEST_F(GlyphTableTest, NamedCodesShowTheirCharactersAsTheFontDrawsThem)
{
    const struct {
        int code;
        char32_t character;
    } cases[] = {
        {26, U'\u2192'},  {27, U'\u2190'},  {65, U'A'},       {103, U'g'},      {48, U'0'},
        {179, U'\u2502'}, {196, U'\u2500'}, {197, U'\u253C'}, {201, U'\u2554'}, {219, U'\u2588'},
        {1, U'\u263A'},   {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.code);
        const auto code = static_cast<std::size_t>(entry.code);
        EXPECT_EQ(codePage437[code], entry.character);
        EXPECT_EQ(asCellGlyph(glyphTable[code]), fontGlyph(entry.character));
    }
}

TEST_F(GlyphTableTest, EveryCodeButZeroIsTheFontGlyphOfItsCharacter)
{
    for (std::size_t code = 1; code < glyphTable.size(); ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(asCellGlyph(glyphTable[code]), fontGlyph(codePage437[code]));
    }
}

TEST_F(GlyphTableTest, BlankCodesHaveNoInk)
{
    const Glyph blank{};
    for (const int code : {0, 32, 255}) {
        EXPECT_EQ(glyphTable[static_cast<std::size_t>(code)], blank) << code;
    }
    EXPECT_NE(glyphTable[65], blank);
}

TEST_F(GlyphTableTest, ArrowsPointTheirWay)
{
    // The shaft is the row with the most ink; the head's slanting strokes lie
    // on the rows next to it, toward the side the arrow points to.
    const auto headSide = [](const Glyph& glyph) {
        const auto shaft = std::max_element(glyph.begin(), glyph.end(), [](std::uint8_t left, std::uint8_t right) {
            return std::popcount(left) < std::popcount(right);
        });
        if (shaft == glyph.begin()) {
            return 0;
        }
        const std::uint8_t above = *(shaft - 1);
        return (above & 0x0F) != 0 ? 1 : ((above & 0xF0) != 0 ? -1 : 0);
    };
    EXPECT_EQ(headSide(glyphTable[26]), 1);
    EXPECT_EQ(headSide(glyphTable[27]), -1);
}

TEST_F(GlyphTableTest, LettersShareABaselineAndDescendersHangBelowIt)
{
    const int baseline = inkRows(glyphTable['A']).second;
    for (const char letter : {'H', 'x', 'a', '0'}) {
        EXPECT_EQ(inkRows(glyphTable[static_cast<unsigned char>(letter)]).second, baseline) << letter;
    }
    for (const char letter : {'g', 'p', 'y'}) {
        EXPECT_GT(inkRows(glyphTable[static_cast<unsigned char>(letter)]).second, baseline) << letter;
    }
    // Capitals stand well inside the cell, clear of the rows of the next
    // line of text.
    EXPECT_GT(inkRows(glyphTable['A']).first, 0);
    EXPECT_LT(baseline, glyphHeight - 1);
}

TEST_F(GlyphTableTest, BoxLinesReachTheCellEdgesAndMeet)
{
    const Glyph& horizontal = glyphTable[196];
    const Glyph& vertical = glyphTable[179];
    const Glyph& cross = glyphTable[197];
    // The horizontal line runs edge to edge on one row, the vertical line top
    // to bottom in one column; the cross has both at the same places, so the
    // lines of neighbouring cells join.
    const auto lineRow = std::find(horizontal.begin(), horizontal.end(), std::uint8_t{0xFF});
    ASSERT_NE(lineRow, horizontal.end());
    const int row = static_cast<int>(lineRow - horizontal.begin());
    const std::uint8_t columnBits = vertical[0];
    ASSERT_NE(columnBits, 0);
    for (int y = 0; y < glyphHeight; ++y) {
        EXPECT_EQ(vertical[static_cast<std::size_t>(y)], columnBits) << "row " << y;
        EXPECT_EQ(cross[static_cast<std::size_t>(y)], y == row ? 0xFF : columnBits) << "row " << y;
    }
    // The double corner opens to the right and downwards.
    const Glyph& corner = glyphTable[201];
    EXPECT_TRUE(inked(corner, 7, row - 1) || inked(corner, 7, row + 1));
    EXPECT_NE(corner[glyphHeight - 1], 0);
    EXPECT_EQ(corner[0], 0);
}

TEST_F(GlyphTableTest, CharactersTheFontLacksHaveNoGlyph)
{
    // Not the font's stand-in glyph, which would put a box where a code page
    // character is missing and hide the fault.
    for (const char32_t character : {U'\U0001F600', U'\uFFFF', U'\u0378'}) {
        EXPECT_FALSE(font_->glyphFor(character).has_value()) << static_cast<unsigned>(character);
    }
}

TEST(BitmapFontTest, AFontThatCannotServeTheCellIsRefusedByName)
{
    const struct {
        const char* path;
        int width;
        int height;
        const char* named;
    } cases[] = {
        {"/nonexistent/font.pcf.gz", 8, 14, "cannot read the font /nonexistent/font.pcf.gz"},
        {BIORHYTHM_FONT_PATH, 8, 16, "has no bitmaps of 8 x 16 pixels"},
        {BIORHYTHM_FONT_PATH, 7, 14, "has no bitmaps of 7 x 14 pixels"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.path);
        try {
            const BitmapFont font(entry.path, entry.width, entry.height);
            ADD_FAILURE() << "opened for " << entry.width << " x " << entry.height;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(entry.named), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(BitmapFont(BIORHYTHM_FONT_PATH, 9, 14), std::invalid_argument);
}

} // namespace
} // namespace biorhythm
