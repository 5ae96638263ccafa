#include "platform/window/HelpOverlay.h"

#include "platform/screen/Glyphs.h"
#include "platform/window/WindowKeys.h"
#include "platform/window/WindowText.h"

#include <algorithm>

namespace biorhythm {

namespace {

// As the notice band's: twice the glyph size at 1080 rows.
constexpr int rowsPerScale = 540;
constexpr int marginGlyphs = 2;
constexpr std::size_t keysColumn = 36;

std::string folderLine(std::string_view what, const std::string& where)
{
    return std::string(what) + (where.empty() ? std::string("none (HOME is not set)") : where);
}

std::size_t longest(const std::vector<std::string>& lines)
{
    std::size_t length = 0;
    for (const std::string& line : lines) {
        length = std::max(length, line.size());
    }
    return length;
}

} // namespace

std::vector<std::string> helpLines(const WindowFolders& folders)
{
    std::vector<std::string> lines{"The window's own keys", ""};
    for (const WindowKeyHelp& key : windowKeys) {
        std::string line(key.keys);
        line.resize(std::max(keysColumn, line.size() + 2), ' ');
        lines.push_back(line + std::string(key.action));
    }
    lines.emplace_back("");
    lines.push_back(folderLine("Screenshots: ", folders.screenshots));
    lines.push_back(folderLine("Settings:    ", folders.settings));
    lines.push_back(folderLine("Birth date:  ", folders.birthDate));
    lines.emplace_back("");
    lines.emplace_back("Any key takes this away.");
    return lines;
}

void paintHelpOverlay(const std::vector<std::string>& codePage437Lines, PixelSize output, std::uint32_t* pixels,
                      std::size_t pitch)
{
    const auto columns = static_cast<int>(longest(codePage437Lines)) + 2 * marginGlyphs;
    const auto rows = static_cast<int>(codePage437Lines.size()) + 2;
    int scale = std::max(1, output.height / rowsPerScale);
    while (scale > 1 && (columns * glyphWidth * scale > output.width || rows * glyphHeight * scale > output.height)) {
        --scale;
    }
    const int boxWidth = std::min(output.width, columns * glyphWidth * scale);
    const int boxHeight = std::min(output.height, rows * glyphHeight * scale);
    const PixelRectangle box{(output.width - boxWidth) / 2, (output.height - boxHeight) / 2, boxWidth, boxHeight};
    fillWindowRectangle(box, windowTextBackground, output, pixels, pitch);
    const int left = box.x + marginGlyphs * glyphWidth * scale;
    for (std::size_t index = 0; index < codePage437Lines.size(); ++index) {
        const int top = box.y + (static_cast<int>(index) + 1) * glyphHeight * scale;
        if (top + glyphHeight * scale > box.y + box.height) {
            break;
        }
        paintWindowText(codePage437Lines[index], left, top, scale, PixelSize{box.x + box.width, output.height}, pixels,
                        pitch);
    }
}

} // namespace biorhythm
