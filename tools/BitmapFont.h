#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace biorhythm {

// A glyph placed in a character cell: one byte per pixel row, top row first,
// bit 7 the leftmost pixel.
struct CellGlyph {
    std::vector<std::uint8_t> rows;

    bool operator==(const CellGlyph&) const = default;
};

// One size of a bitmap font (the Terminus PCF files among them), read with
// FreeType, its glyphs placed in character cells of that size.
class BitmapFont {
public:
    // Opens the font's strike of cellWidth x cellHeight pixels; cells hold
    // one byte per row, so cellWidth is 1 to 8. Throws std::runtime_error,
    // naming the file, when it cannot be read or has no strike of that size.
    BitmapFont(const std::filesystem::path& path, int cellWidth, int cellHeight);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // The glyph of a Unicode character, its baseline where the font's ascent
    // puts it below the cell's top row. Empty when the font has no glyph for
    // the character; throws std::runtime_error when the glyph has ink outside
    // the cell.
    std::optional<CellGlyph> glyphFor(char32_t codepoint) const;

private:
    struct FreeType;
    std::unique_ptr<FreeType> freeType_;
    std::filesystem::path path_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int ascent_ = 0;
};

} // namespace biorhythm
