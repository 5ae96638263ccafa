/*
 * Draws text and solid rectangles straight into a caller's pixel buffer, clipping to the output so
 * that neither writes outside it.
 */
#include "platform/window/WindowText.h"

#include "platform/screen/Glyphs.h"

#include <algorithm>

namespace biorhythm {

void paintWindowText(std::string_view codePage437Text, int left, int top, int scale, PixelSize output,
                     std::uint32_t* pixels, std::size_t pitch)
{
    // Counts output rows, not glyph rows, so a row off the output is skipped once for the whole
    // text; a scale of 0 paints nothing.
    for (int glyphRow = 0; glyphRow < glyphHeight * scale; ++glyphRow) {
        const int y = top + glyphRow;
        if (y < 0 || y >= output.height) {
            continue;
        }
        std::uint32_t* const row = pixels + static_cast<std::size_t>(y) * pitch;
        for (std::size_t index = 0; index < codePage437Text.size(); ++index) {
            // Without the cast, codes from 0x80 up could index negatively where char is signed.
            const Glyph& glyph = glyphTable[static_cast<unsigned char>(codePage437Text[index])];
            const std::uint8_t bits = glyph[static_cast<std::size_t>(glyphRow / scale)];
            const int glyphLeft = left + static_cast<int>(index) * glyphWidth * scale;
            for (int column = 0; column < glyphWidth * scale; ++column) {
                const int x = glyphLeft + column;
                // Bit 7 is the leftmost pixel: at scale 2, columns 0 and 1 both read bit 7,
                // columns 2 and 3 bit 6.
                const bool lit = ((bits >> (7 - column / scale)) & 1u) != 0;
                if (lit && x >= 0 && x < output.width) {
                    row[x] = windowTextColour;
                }
            }
        }
    }
}

void fillWindowRectangle(PixelRectangle rectangle, std::uint32_t colour, PixelSize output, std::uint32_t* pixels,
                         std::size_t pitch)
{
    const int left = std::max(0, rectangle.x);
    const int right = std::min(output.width, rectangle.x + rectangle.width);
    const int top = std::max(0, rectangle.y);
    const int bottom = std::min(output.height, rectangle.y + rectangle.height);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* const row = pixels + static_cast<std::size_t>(y) * pitch;
        // A rectangle wholly left of the output, say x -20 and width 10, gives left 0 and right
        // -10; the max makes that range empty instead of reversed.
        std::fill(row + left, row + std::max(left, right), colour);
    }
}

} // namespace biorhythm
