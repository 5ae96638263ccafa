#pragma once

#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/Glyphs.h"

#include <optional>
#include <string>

namespace biorhythm::testing {

// The glyph pattern a cell shows: a bit for every pixel that is not colour 0.
inline Glyph cellPattern(const EmulatedScreen& screen, int row, int column)
{
    Glyph pattern{};
    for (int line = 0; line < glyphHeight; ++line) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < glyphWidth; ++bit) {
            const int x = (column - 1) * glyphWidth + bit;
            const int y = (row - 1) * glyphHeight + line;
            if (screen.pixel(x, y) != 0) {
                bits = static_cast<std::uint8_t>(bits | (0x80 >> bit));
            }
        }
        pattern[static_cast<std::size_t>(line)] = bits;
    }
    return pattern;
}

// The character a cell shows (a blank cell reads as " "), or nothing when
// the cell holds something that is no glyph.
inline std::optional<char> characterAt(const EmulatedScreen& screen, int row, int column)
{
    const Glyph pattern = cellPattern(screen, row, column);
    if (pattern == Glyph{}) {
        return ' ';
    }
    for (int code = 1; code < 256; ++code) {
        if (glyphTable[static_cast<std::size_t>(code)] == pattern) {
            return static_cast<char>(code);
        }
    }
    return std::nullopt;
}

// The characters of a row from one column to another; "?" for a cell that
// holds no glyph.
inline std::string textAt(const EmulatedScreen& screen, int row, int firstColumn, int lastColumn)
{
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        text += characterAt(screen, row, column).value_or('?');
    }
    return text;
}

// The colour of the lit pixels of a cell, 0 when none is lit, -1 when they differ.
inline int cellColour(const EmulatedScreen& screen, int row, int column)
{
    int colour = 0;
    for (int line = 0; line < glyphHeight; ++line) {
        for (int bit = 0; bit < glyphWidth; ++bit) {
            const int value = screen.pixel((column - 1) * glyphWidth + bit, (row - 1) * glyphHeight + line);
            if (value == 0) {
                continue;
            }
            if (colour != 0 && colour != value) {
                return -1;
            }
            colour = value;
        }
    }
    return colour;
}

} // namespace biorhythm::testing
