#include "platform/window/NoticeBand.h"

#include "platform/screen/Glyphs.h"
#include "platform/text/CodePage437Text.h"
#include "platform/window/WindowText.h"

#include <algorithm>

namespace biorhythm {

namespace {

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

std::string fittedBandText(const BandText& band, PixelSize output)
{
    std::string text = codePage437FromUtf8(band.text);
    const long long fitting = output.width / glyphWidth - 2LL * marginGlyphs;
    if (fitting <= 0) {
        return {};
    }
    const auto room = static_cast<std::size_t>(fitting);
    if (text.size() <= room) {
        return text;
    }
    constexpr std::string_view cut = "...";
    const std::size_t fixed = std::min(band.fixedLength.value_or(room), text.size());
    if (!band.fixedLength || fixed + cut.size() >= room) {
        text.resize(room);
        return text;
    }
    const std::size_t tail = room - fixed - cut.size();
    return text.substr(0, fixed) + std::string(cut) + text.substr(text.size() - tail);
}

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
    if (bandHeight == 0 || output.width <= 0) {
        return;
    }
    const int scale = glyphScale(output, codePage437Text.size());
    const int bandTop = output.height - bandHeight;
    const int textTop = bandTop + (bandHeight - glyphHeight * scale) / 2;
    fillWindowRectangle(PixelRectangle{0, bandTop, output.width, bandHeight}, windowTextBackground, output, pixels,
                        pitch);
    const int textWidth = static_cast<int>(codePage437Text.size()) * glyphWidth * scale;
    const int textLeft = std::max(marginGlyphs * glyphWidth * scale, (output.width - textWidth) / 2);
    paintWindowText(codePage437Text, textLeft, textTop, scale, output, pixels, pitch);
}

} // namespace biorhythm
