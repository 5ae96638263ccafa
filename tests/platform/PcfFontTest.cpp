#include "PcfFont.h"

#include "platform/PcfFontBuilder.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

constexpr int testAscent = 5;
constexpr int testDescent = 2;

// Shapes chosen so that a mirrored row, a swapped byte or a lost bearing
// changes what is read: none of them is symmetric, and the arrow is wider
// than a byte.
std::vector<PcfTestGlyph> testGlyphs()
{
    return {
        {U'A', {1, 6, 7, 5, 0}, {"..#..", ".#.#.", "#...#", "####.", "#...#"}},
        {U'g', {0, 4, 5, 3, 2}, {".###", "#..#", ".###", "...#", "##.."}},
        {U' ', {0, 0, 5, 0, 0}, {}},
        {U'\u2192', {0, 11, 11, 3, 0}, {"#.......#..", "##########.", "..#......##"}},
        {U'\u2190', {-1, 2, 4, 1, 0}, {"###"}},
    };
}

CellGlyph cellFromPicture(const std::vector<std::string>& picture)
{
    CellGlyph cell;
    for (const std::string& row : picture) {
        std::uint8_t bits = 0;
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] == '#') {
                bits = static_cast<std::uint8_t>(bits | (0x80u >> x));
            }
        }
        cell.rows.push_back(bits);
    }
    return cell;
}

std::vector<std::string> pictureOf(const PcfFont::Glyph& glyph)
{
    std::vector<std::string> picture;
    for (int y = 0; y < glyph.metrics.bitmapHeight(); ++y) {
        std::string row;
        for (int x = 0; x < glyph.metrics.bitmapWidth(); ++x) {
            row += glyph.pixelSet(x, y) ? '#' : '.';
        }
        picture.push_back(row);
    }
    return picture;
}

std::string describe(const PcfFileLayout& layout)
{
    return std::string(layout.mostSignificantByteFirst ? "MSByte" : "LSByte")
           + (layout.mostSignificantBitFirst ? "MSBit" : "LSBit") + "Pad" + std::to_string(layout.glyphPadBytes)
           + "Unit" + std::to_string(layout.scanUnitBytes) + (layout.compressedMetrics ? "Compressed" : "")
           + (layout.bdfAccelerators ? "BdfAccelerators" : "");
}

std::vector<PcfFileLayout> everyLayout()
{
    std::vector<PcfFileLayout> layouts;
    int variation = 0;
    for (const bool byteFirst : {true, false}) {
        for (const bool bitFirst : {true, false}) {
            for (const int pad : {1, 2, 4, 8}) {
                for (const int unit : {1, 2, 4}) {
                    if (unit > pad && byteFirst != bitFirst) {
                        continue;
                    }
                    // The two table variants alternate so each meets every
                    // byte order and padding somewhere.
                    layouts.push_back({byteFirst, bitFirst, pad, unit, variation % 2 == 0, variation % 3 == 0});
                    ++variation;
                }
            }
        }
    }
    return layouts;
}

class PcfLayoutTest : public ::testing::TestWithParam<PcfFileLayout> {};

TEST_P(PcfLayoutTest, ReadsEveryGlyphAsDrawn)
{
    const std::vector<PcfTestGlyph> glyphs = testGlyphs();
    const PcfFont font = parsePcfFont(makePcfFile(glyphs, testAscent, testDescent, GetParam()));

    EXPECT_EQ(font.fontAscent(), testAscent);
    EXPECT_EQ(font.fontDescent(), testDescent);
    ASSERT_EQ(font.glyphs().size(), glyphs.size());
    for (const PcfTestGlyph& expected : glyphs) {
        SCOPED_TRACE(static_cast<unsigned>(expected.codepoint));
        const PcfFont::Glyph* const glyph = font.glyphOf(expected.codepoint);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->metrics.leftSideBearing, expected.metrics.leftSideBearing);
        EXPECT_EQ(glyph->metrics.rightSideBearing, expected.metrics.rightSideBearing);
        EXPECT_EQ(glyph->metrics.characterWidth, expected.metrics.characterWidth);
        EXPECT_EQ(glyph->metrics.ascent, expected.metrics.ascent);
        EXPECT_EQ(glyph->metrics.descent, expected.metrics.descent);
        EXPECT_EQ(pictureOf(*glyph), expected.picture);
    }
}

TEST_P(PcfLayoutTest, PlacesGlyphsInTheCellByTheFontAscent)
{
    const PcfFont font = parsePcfFont(makePcfFile(testGlyphs(), testAscent, testDescent, GetParam()));

    // 'A' reaches the top of the cell and starts one column in.
    EXPECT_EQ(font.glyphFor(U'A', 8, 7),
              cellFromPicture({"...#....", "..#.#...", ".#...#..", ".####...", ".#...#..", "........", "........"}));
    // 'g' sits two rows lower and hangs below the baseline.
    EXPECT_EQ(font.glyphFor(U'g', 8, 7),
              cellFromPicture({"........", "........", ".###....", "#..#....", ".###....", "...#....", "##......"}));
    // An empty bitmap is a blank cell.
    EXPECT_EQ(font.glyphFor(U' ', 8, 7), cellFromPicture({"", "", "", "", "", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(EveryFileLayout, PcfLayoutTest, ::testing::ValuesIn(everyLayout()),
                         [](const ::testing::TestParamInfo<PcfFileLayout>& parameter) {
                             return describe(parameter.param);
                         });

class PcfGlyphLookupTest : public ::testing::Test {
protected:
    const PcfFont font_ = parsePcfFont(makePcfFile(testGlyphs(), testAscent, testDescent, PcfFileLayout{}));
};

TEST_F(PcfGlyphLookupTest, CharactersWithoutAGlyphGiveNothing)
{
    // Inside the encoded range but not in the font, outside the range, and
    // beyond the 16-bit codes a PCF encoding can hold.
    for (const char32_t missing : {U'B', U'\u2191', U'\u0040', U'\u3000', U'\U0001F600'}) {
        SCOPED_TRACE(static_cast<unsigned>(missing));
        EXPECT_EQ(font_.glyphOf(missing), nullptr);
        EXPECT_FALSE(font_.glyphFor(missing).has_value());
    }
}

TEST_F(PcfGlyphLookupTest, InkOutsideTheCellIsAnError)
{
    // The left arrow starts one column left of its origin, the right arrow is
    // wider than a cell, and 'A' is taller than four rows.
    EXPECT_THROW(font_.glyphFor(U'\u2190', 8, 7), std::runtime_error);
    EXPECT_THROW(font_.glyphFor(U'\u2192', 8, 7), std::runtime_error);
    EXPECT_THROW(font_.glyphFor(U'A', 8, 4), std::runtime_error);
    EXPECT_NO_THROW(font_.glyphFor(U'A', 8, 5));
}

TEST(PcfFontParsingTest, DamagedFilesAreRejected)
{
    const struct {
        PcfFileFault fault;
        const char* name;
    } cases[] = {
        {PcfFileFault::badSignature, "bad signature"},
        {PcfFileFault::truncatedBitmaps, "truncated bitmaps"},
        {PcfFileFault::missingEncodings, "missing encodings"},
        {PcfFileFault::formatDiffersFromContents, "format differs from table of contents"},
        {PcfFileFault::unknownMetricsFormat, "unknown metrics format"},
        {PcfFileFault::glyphNumberTooLarge, "glyph number too large"},
        {PcfFileFault::bitmapOutsideData, "bitmap outside data"},
        {PcfFileFault::glyphCountsDiffer, "glyph counts differ"},
    };
    for (const PcfFileLayout layout : {PcfFileLayout{}, PcfFileLayout{false, false, 4, 2, true, true}}) {
        for (const auto& entry : cases) {
            SCOPED_TRACE(entry.name);
            const std::vector<std::uint8_t> file =
                makePcfFile(testGlyphs(), testAscent, testDescent, layout, entry.fault);
            EXPECT_THROW(parsePcfFont(file), std::runtime_error);
        }
    }
}

TEST(PcfFontParsingTest, ReorderedScanUnitsWiderThanTheRowPaddingAreRejected)
{
    // Rows would end inside a unit whose bytes are stored backwards: no
    // order of them is right.
    const struct {
        int padBytes;
        int unitBytes;
    } cases[] = {{1, 2}, {1, 4}, {2, 4}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.padBytes) + " " + std::to_string(entry.unitBytes));
        const PcfFileLayout layout{false, true, entry.padBytes, entry.unitBytes, false, false};
        EXPECT_THROW(parsePcfFont(makePcfFile(testGlyphs(), testAscent, testDescent, layout)), std::runtime_error);
    }
}

TEST(PcfFontParsingTest, ShortenedFilesAreRejectedUnlessOnlyPaddingIsLost)
{
    // Cutting a good file anywhere ends in an exception; only a cut into the
    // padding after the last bitmap leaves the font whole.
    const std::vector<PcfTestGlyph> glyphs = testGlyphs();
    const std::vector<std::uint8_t> whole = makePcfFile(glyphs, testAscent, testDescent, PcfFileLayout{});
    int fontsRead = 0;
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            const PcfFont font = parsePcfFont(cut);
            ++fontsRead;
            ASSERT_EQ(font.glyphs().size(), glyphs.size());
            for (std::size_t index = 0; index < glyphs.size(); ++index) {
                EXPECT_EQ(pictureOf(font.glyphs()[index]), glyphs[index].picture);
            }
        } catch (const std::runtime_error&) {
        }
    }
    // Tables are padded to four bytes, so at most the last three can go.
    EXPECT_LE(fontsRead, 3);
}

class PcfFileLoadingTest : public ::testing::Test {
protected:
    std::filesystem::path writePlain(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::path path = directory_ / name;
        std::ofstream output(path, std::ios::binary);
        output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path writeCompressed(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::path path = directory_ / name;
        gzFile file = gzopen(path.c_str(), "wb");
        if (file == nullptr) {
            throw std::runtime_error("cannot create " + path.string());
        }
        EXPECT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
        EXPECT_EQ(gzclose(file), Z_OK);
        return path;
    }

    const std::vector<std::uint8_t> fontBytes_ =
        makePcfFile(testGlyphs(), testAscent, testDescent, PcfFileLayout{false, false, 4, 1, true, false});
    const ScratchDirectory directory_;
};

TEST_F(PcfFileLoadingTest, CompressedAndPlainFilesReadAlike)
{
    for (const std::filesystem::path& path :
         {writeCompressed("font.pcf.gz", fontBytes_), writePlain("font.pcf", fontBytes_)}) {
        SCOPED_TRACE(path.string());
        const PcfFont font = loadPcfFont(path);
        EXPECT_EQ(font.fontAscent(), testAscent);
        ASSERT_EQ(font.glyphs().size(), testGlyphs().size());
        EXPECT_EQ(font.glyphFor(U'g', 8, 7), cellFromPicture({"........", "........", ".###....", "#..#....",
                                                              ".###....", "...#....", "##......"}));
    }
}

TEST_F(PcfFileLoadingTest, UnreadableFilesThrow)
{
    // A gzip stream cut short, a file that is not a font, and no file at all.
    const std::filesystem::path compressed = writeCompressed("whole.pcf.gz", fontBytes_);
    std::ifstream input(compressed, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 2);
    const std::filesystem::path cutShort = writePlain("cut.pcf.gz", bytes);
    const std::filesystem::path notAFont = writePlain("text.pcf", {'h', 'e', 'l', 'l', 'o', '\n'});

    for (const std::filesystem::path& path : {cutShort, notAFont, directory_ / "absent.pcf.gz"}) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(loadPcfFont(path), std::runtime_error);
    }
}

} // namespace

// Names the layout in failure messages in place of its bytes.
void PrintTo(const PcfFileLayout& layout, std::ostream* out)
{
    *out << describe(layout);
}

} // namespace biorhythm
