/*
 * Builds the lines of the window's help and paints them in a centred box over the window's pixels.
 * helpLines lays the text out in two columns; paintHelpOverlay picks a glyph scale for it and
 * passes it through linesWithin only when it is too wide even at scale 1. The run of spaces
 * between the columns is what tells linesWithin where to indent.
 */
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

// Counts bytes, which are columns only in text of one byte a character, such as code page 437.
std::size_t longest(const std::vector<std::string>& lines)
{
    std::size_t length = 0;
    for (const std::string& line : lines) {
        length = std::max(length, line.size());
    }
    return length;
}

// Where a continuation of `line` starts: after its first run of two spaces
// or more, or at its start where it has none or that leaves no room.
std::size_t continuationIndent(std::string_view line, std::size_t columns)
{
    const std::size_t gap = line.find("  ");
    if (gap == std::string_view::npos) {
        return 0;
    }
    const std::size_t second = line.find_first_not_of(' ', gap);
    // An indent may take at most half the width: the keys' actions, at column 36, keep theirs from
    // 72 columns up and fall back to 0 at 71.
    return second == std::string_view::npos || second * 2 > columns ? 0 : second;
}

} // namespace

std::vector<std::string> linesWithin(const std::vector<std::string>& lines, std::size_t columns)
{
    // For example, "ab  cdef ghi" within 10 columns has indent 4: the space at 8 ends the first
    // part, "ab  cdef", and "ghi" follows behind four spaces.
    std::vector<std::string> within;
    for (const std::string& line : lines) {
        const std::size_t indent = continuationIndent(line, columns);
        std::string_view rest = line;
        std::string lead;
        // The indent is at most half of columns, so room is at least 1 and each pass takes
        // something off rest, which ends the loop. With columns 0 the line stays whole.
        while (lead.size() + rest.size() > columns && columns > lead.size()) {
            const std::size_t room = columns - lead.size();
            // The last space that ends a part within the room, else the
            // room; not one before the second column, which would leave a
            // line of the first column alone.
            std::size_t end = rest.rfind(' ', room);
            const std::size_t firstBreak = lead.empty() ? std::max<std::size_t>(indent, 1) : 1;
            if (end == std::string_view::npos || end < firstBreak || rest.find_first_not_of(' ') >= end) {
                end = room;
            }
            std::string_view part = rest.substr(0, end);
            while (!part.empty() && part.back() == ' ') {
                part.remove_suffix(1);
            }
            within.push_back(lead + std::string(part));
            rest.remove_prefix(end);
            // When only spaces are left the search gives npos, and the minimum then removes just
            // what there is.
            rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
            lead.assign(indent, ' ');
        }
        within.push_back(lead + std::string(rest));
    }
    return within;
}

std::vector<std::string> helpLines(const WindowFolders& folders)
{
    std::vector<std::string> lines{"The window's own keys", ""};
    for (const WindowKeyHelp& key : windowKeys) {
        std::string line(key.keys);
        // Keys longer than 34 characters push their action right, so that two spaces still part
        // the columns and continuationIndent finds the second one.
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

void paintHelpOverlay(const std::vector<std::string>& wholeLines, PixelSize output, std::uint32_t* pixels,
                      std::size_t pitch)
{
    auto columns = static_cast<int>(longest(wholeLines)) + 2 * marginGlyphs;
    // One blank row above the text and one below.
    const auto wholeRows = static_cast<int>(wholeLines.size()) + 2;
    int scale = std::max(1, output.height / rowsPerScale);
    while (scale > 1
           && (columns * glyphWidth * scale > output.width || wholeRows * glyphHeight * scale > output.height)) {
        --scale;
    }
    // Too wide even at the smallest glyphs (a window of 640 pixels holds
    // 80 columns): broken into lines that fit, none cut short.
    const int fitColumns = std::max(1, output.width / (glyphWidth * scale) - 2 * marginGlyphs);
    // Still too wide here means that the loop above ended at scale 1. At 640 pixels, or 80
    // columns, the margins leave 76 for the text.
    const std::vector<std::string> codePage437Lines =
        columns * glyphWidth * scale > output.width ? linesWithin(wholeLines, static_cast<std::size_t>(fitColumns))
                                                    : wholeLines;
    // Breaking changes both the longest line and the number of lines, so the box is measured
    // again.
    columns = static_cast<int>(longest(codePage437Lines)) + 2 * marginGlyphs;
    const auto rows = static_cast<int>(codePage437Lines.size()) + 2;
    const int boxWidth = std::min(output.width, columns * glyphWidth * scale);
    const int boxHeight = std::min(output.height, rows * glyphHeight * scale);
    // The box is never larger than the output, so its corner cannot be negative.
    const PixelRectangle box{(output.width - boxWidth) / 2, (output.height - boxHeight) / 2, boxWidth, boxHeight};
    fillWindowRectangle(box, windowTextBackground, output, pixels, pitch);
    const int left = box.x + marginGlyphs * glyphWidth * scale;
    for (std::size_t index = 0; index < codePage437Lines.size(); ++index) {
        const int top = box.y + (static_cast<int>(index) + 1) * glyphHeight * scale;
        // Reached when the box was cut to the output's height: text may use the lower margin row,
        // but a line that would fit only in part is left out.
        if (top + glyphHeight * scale > box.y + box.height) {
            break;
        }
        paintWindowText(codePage437Lines[index], left, top, scale, PixelSize{box.x + box.width, output.height}, pixels,
                        pitch);
    }
}

} // namespace biorhythm
