#pragma once

#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/Glyphs.h"
#include "support/ScreenText.h"

#include <cstdint>
#include <string>

namespace biorhythm::testing {

// The box round the chart date crosses the strip's cells; reading a cell
// leaves out the pixels of its outline.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool onOutline(int x, int y) const
    {
        const bool onSide = (x == left || x == right) && y >= top && y <= bottom;
        const bool onEnd = (y == top || y == bottom) && x >= left && x <= right;
        return onSide || onEnd;
    }
};

inline constexpr PixelBox chartDateBox{108, 306, 122, 348};

// The character a cell shows once the box outline is taken away; "?" for a
// cell that then matches no glyph.
inline char characterOutsideBox(const EmulatedScreen& screen, int row, int column)
{
    Glyph pattern = cellPattern(screen, row, column);
    for (int line = 0; line < glyphHeight; ++line) {
        for (int bit = 0; bit < glyphWidth; ++bit) {
            const int x = (column - 1) * glyphWidth + bit;
            const int y = (row - 1) * glyphHeight + line;
            if (chartDateBox.onOutline(x, y)) {
                auto& bits = pattern[static_cast<std::size_t>(line)];
                bits = static_cast<std::uint8_t>(bits & ~(0x80 >> bit));
            }
        }
    }
    if (pattern == Glyph{}) {
        return ' ';
    }
    for (int code = 1; code < 256; ++code) {
        if (glyphTable[static_cast<std::size_t>(code)] == pattern) {
            return static_cast<char>(code);
        }
    }
    return '?';
}

// A whole text row read as above.
inline std::string rowOutsideBox(const EmulatedScreen& screen, int row)
{
    std::string text;
    for (int column = 1; column <= EmulatedScreen::columns; ++column) {
        text += characterOutsideBox(screen, row, column);
    }
    return text;
}

} // namespace biorhythm::testing
