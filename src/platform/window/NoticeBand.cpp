/*
 * Draws a one-line notice over the bottom rows of a pixel buffer. The height and the painting both
 * take their scale from glyphScale(), so for the same output and character count the band a caller
 * reserves is the band that gets painted.
 */
#include "platform/window/NoticeBand.h"

#include "platform/screen/Glyphs.h"

#include <algorithm>

namespace biorhythm {

namespace {

// The program's own light grey on its blue.
constexpr std::uint32_t textColour = 0xAAAAAA;
constexpr std::uint32_t bandColour = 0x0000AA;
// At 1080 rows a glyph is drawn twice its size: about the share of the
// height a screen row of text has in the picture.
constexpr int rowsPerScale = 540;
constexpr int marginGlyphs = 1;

int glyphScale(PixelSize output, std::size_t characterCount)
{
    // Whole division: 1079 rows give 1, 1080 give 2 and 2160 give 4. The loop below lowers this
    // for long lines but stops at 1, where a line may still be too wide and is cut while painting.
    int scale = std::max(1, output.height / rowsPerScale);
    const auto widthNeeded = [characterCount](int candidate) {
        const auto characters = static_cast<long long>(characterCount) + 2LL * marginGlyphs;
        return characters * glyphWidth * candidate;
    };
    while (scale > 1 && widthNeeded(scale) > output.width) {
        --scale;
    }
    return scale;
}

} // namespace

int noticeBandHeight(PixelSize output, std::size_t characterCount)
{
    const int scale = glyphScale(output, characterCount);
    // Half a glyph of margin in all, above and below the line.
    const int height = glyphHeight * scale * 3 / 2;
    return height <= output.height ? height : 0;
}

void paintNoticeBand(std::string_view codePage437Text, PixelSize output, std::uint32_t* pixels, std::size_t pitch)
{
    const int bandHeight = noticeBandHeight(output, codePage437Text.size());
    // The width is tested before it is cast to an unsigned size, where a negative one would become
    // huge.
    if (bandHeight == 0 || output.width <= 0) {
        return;
    }
    const int scale = glyphScale(output, codePage437Text.size());
    const int bandTop = output.height - bandHeight;
    const int textTop = bandTop + (bandHeight - glyphHeight * scale) / 2;
    const auto width = static_cast<std::size_t>(output.width);
    for (int y = bandTop; y < output.height; ++y) {
        std::uint32_t* const row = pixels + static_cast<std::size_t>(y) * pitch;
        std::fill(row, row + width, bandColour);
    }
    const int textWidth = static_cast<int>(codePage437Text.size()) * glyphWidth * scale;
    // For a line wider than the output the centred position would be negative; the margin takes
    // over, so x never falls below 0 and only the right edge needs a test.
    const int textLeft = std::max(marginGlyphs * glyphWidth * scale, (output.width - textWidth) / 2);
    for (int glyphRow = 0; glyphRow < glyphHeight; ++glyphRow) {
        // Each glyph row is painted on as many pixel rows as the scale.
        for (int copy = 0; copy < scale; ++copy) {
            std::uint32_t* const row = pixels + static_cast<std::size_t>(textTop + glyphRow * scale + copy) * pitch;
            for (std::size_t index = 0; index < codePage437Text.size(); ++index) {
                const Glyph& glyph = glyphTable[static_cast<unsigned char>(codePage437Text[index])];
                const std::uint8_t bits = glyph[static_cast<std::size_t>(glyphRow)];
                const int glyphLeft = textLeft + static_cast<int>(index) * glyphWidth * scale;
                for (int column = 0; column < glyphWidth * scale; ++column) {
                    const int x = glyphLeft + column;
                    if (x >= output.width) {
                        break;
                    }
                    // The top bit is the leftmost dot, and the division repeats it across: at
                    // scale 2, columns 0 and 1 read bit 7, columns 2 and 3 bit 6.
                    const bool lit = ((bits >> (7 - column / scale)) & 1u) != 0;
                    if (lit) {
                        row[x] = textColour;
                    }
                }
            }
        }
    }
}

} // namespace biorhythm
