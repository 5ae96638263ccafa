#pragma once

#include "PcfFormat.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace biorhythm {

// Size and placement of one glyph, in pixels, as the font's metrics give them.
struct GlyphMetrics {
    int leftSideBearing = 0;
    int rightSideBearing = 0;
    int characterWidth = 0;
    int ascent = 0;
    int descent = 0;

    int bitmapWidth() const { return rightSideBearing - leftSideBearing; }
    int bitmapHeight() const { return ascent + descent; }
};

// A glyph placed in a character cell: one byte per pixel row, top row first,
// bit 7 the leftmost pixel.
struct CellGlyph {
    std::vector<std::uint8_t> rows;

    bool operator==(const CellGlyph&) const = default;
};

// The glyphs of an X11 PCF bitmap font, unpacked into a layout that does not
// depend on the byte order, bit order or padding the file was written with.
class PcfFont {
public:
    struct Glyph {
        GlyphMetrics metrics;
        // bitmapHeight() rows of bitmapWidth() pixels, one byte per pixel
        // (0 or 1), left to right and top to bottom.
        std::vector<std::uint8_t> pixels;

        bool pixelSet(int x, int y) const
        {
            return pixels[static_cast<std::size_t>(y * metrics.bitmapWidth() + x)] != 0;
        }
    };

    struct Encoding {
        int firstColumn = 0; // lowest second byte of a code
        int lastColumn = 0;
        int firstRow = 0; // lowest first byte of a code
        int lastRow = 0;
        // Glyph number of each code, row by row; noGlyph where none.
        std::vector<std::uint16_t> glyphNumbers;
    };

    static constexpr std::uint16_t noGlyph = pcf::noGlyph;

    PcfFont(int fontAscent, int fontDescent, std::vector<Glyph> glyphs, Encoding encoding);

    int fontAscent() const { return fontAscent_; }
    int fontDescent() const { return fontDescent_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }

    // The glyph that shows a Unicode character, if the font has one.
    const Glyph* glyphOf(char32_t codepoint) const;

    // The glyph of a character placed in a cell whose top row lies fontAscent
    // rows above the baseline. Empty when the font has no such character;
    // throws std::runtime_error when the glyph has ink outside the cell.
    std::optional<CellGlyph> glyphFor(char32_t codepoint, int cellWidth = 8, int cellHeight = 14) const;

private:
    int fontAscent_ = 0;
    int fontDescent_ = 0;
    std::vector<Glyph> glyphs_;
    Encoding encoding_;
};

// Decodes a PCF font held in memory; throws std::runtime_error when the data
// is not a well-formed PCF font.
PcfFont parsePcfFont(const std::vector<std::uint8_t>& fileBytes);

// Reads a PCF font file, gzip-compressed or not; throws std::runtime_error
// when it cannot be read or is malformed.
PcfFont loadPcfFont(const std::filesystem::path& path);

} // namespace biorhythm
