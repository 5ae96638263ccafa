/*
 * Loads one fixed size of a bitmap font and copies its glyphs into cells of one byte per row. The
 * constructor does the checks: it opens the font, selects the strike, requires a Unicode character
 * map and stores the ascent. glyphFor relies on all of that, and shifts each lit pixel from the
 * glyph's own bitmap to its place in the cell. Both use the same FreeType face, whose glyph slot
 * is overwritten by each load.
 */
#include "BitmapFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace biorhythm {

namespace {

std::string codepointName(char32_t codepoint)
{
    // Room for the prefix, up to eight hex digits and the final zero; 0x41 becomes U+0041.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(codepoint));
    return text.data();
}

// FreeType keeps sizes in 26.6 fixed point.
constexpr long wholePixels(long fixedPoint)
{
    // A pixel is 64 units, so 768 gives 12; a fraction is dropped, so 800 gives 12 as well.
    return fixedPoint / 64;
}

} // namespace

// Held by pointer to keep FreeType's headers out of the class's own header. It is built before the
// constructor's checks, so a throw there still releases whatever was opened.
struct BitmapFont::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~FreeType()
    {
        // The face goes first: closing the library also frees its faces, and the face pointer
        // would then dangle.
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

BitmapFont::BitmapFont(const std::filesystem::path& path, int cellWidth, int cellHeight)
    : freeType_(std::make_unique<FreeType>()), path_(path), cellWidth_(cellWidth), cellHeight_(cellHeight)
{
    if (cellWidth < 1 || cellWidth > 8 || cellHeight < 1) {
        throw std::invalid_argument("a cell glyph holds one byte per row: its width must be 1 to 8 pixels");
    }
    const std::string name = path.string();
    if (FT_Init_FreeType(&freeType_->library) != 0) {
        throw std::runtime_error("FreeType cannot start");
    }
    // FreeType reads gzip-compressed PCF files as they are.
    if (FT_New_Face(freeType_->library, name.c_str(), 0, &freeType_->face) != 0) {
        throw std::runtime_error("cannot read the font " + name);
    }
    FT_Face face = freeType_->face;
    int strike = -1;
    for (int index = 0; index < face->num_fixed_sizes; ++index) {
        const FT_Bitmap_Size& size = face->available_sizes[index];
        // Both dimensions must match exactly, with no scaling to a near size. If several strikes
        // match, the last is taken.
        if (size.width == cellWidth && size.height == cellHeight) {
            strike = index;
        }
    }
    if (strike < 0 || FT_Select_Size(face, strike) != 0) {
        throw std::runtime_error(name + " has no bitmaps of " + std::to_string(cellWidth) + " x "
                                 + std::to_string(cellHeight) + " pixels");
    }
    if (face->charmap == nullptr || face->charmap->encoding != FT_ENCODING_UNICODE) {
        throw std::runtime_error(name + " does not map Unicode characters to its glyphs");
    }
    // Read after FT_Select_Size, because these metrics belong to the selected strike.
    ascent_ = static_cast<int>(wholePixels(face->size->metrics.ascender));
}

// Defined here, where FreeType is a complete type, as unique_ptr needs to delete it.
BitmapFont::~BitmapFont() = default;

std::optional<CellGlyph> BitmapFont::glyphFor(char32_t codepoint) const
{
    FT_Face face = freeType_->face;
    // Glyph 0 is the font's stand-in for the characters it lacks.
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, codepoint);
    if (glyphIndex == 0) {
        return std::nullopt;
    }
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0
        || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        throw std::runtime_error("FreeType cannot draw the glyph of " + codepointName(codepoint) + " in "
                                 + path_.string() + " as a bitmap");
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The bitmap's top row lies bitmap_top rows above the baseline, its left
    // column bitmap_left columns right of the origin, the cell's left edge.
    const int topRow = ascent_ - slot->bitmap_top;
    // With an ascent of 12 and a bitmap_top of 9, the bitmap starts at cell row 3. Either offset
    // can be negative.
    const int leftColumn = slot->bitmap_left;
    CellGlyph cell;
    cell.rows.assign(static_cast<std::size_t>(cellHeight_), 0);
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        // Rows are pitch bytes apart, which can be more than the width needs.
        const unsigned char* const row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            // A mono bitmap holds eight pixels a byte, the leftmost in bit 7.
            if (((row[x / 8] >> (7 - x % 8)) & 1) == 0) {
                continue;
            }
            const int cellRow = topRow + y;
            const int cellColumn = leftColumn + x;
            // Tested for lit pixels alone, so blank margins of a bitmap may hang over the cell's
            // edge.
            if (cellRow < 0 || cellRow >= cellHeight_ || cellColumn < 0 || cellColumn >= cellWidth_) {
                throw std::runtime_error("the glyph of " + codepointName(codepoint) + " does not fit a cell of "
                                         + std::to_string(cellWidth_) + " x " + std::to_string(cellHeight_)
                                         + " pixels");
            }
            // Column 0 sets 0x80 and column 3 sets 0x10; the check above keeps the shift below 8.
            cell.rows[static_cast<std::size_t>(cellRow)] |= static_cast<std::uint8_t>(0x80u >> cellColumn);
        }
    }
    return cell;
}

} // namespace biorhythm
