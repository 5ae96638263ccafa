/*
 * Keeps a grid of character codes and a cursor counted from 1, and gives the grid as UTF-8 lines.
 * Printing fills cells from the cursor on, wraps at the right edge and scrolls at the bottom.
 */
#include "platform/web/TextPage.h"

#include "platform/text/CodePage437Text.h"

#include <algorithm>

namespace biorhythm {

namespace {

constexpr std::uint8_t blank = ' ';

} // namespace

void TextPage::clear()
{
    for (auto& row : cells_) {
        row.fill(blank);
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void TextPage::moveCursor(int row, int column)
{
    if (row < 1 || row > rows || column < 1 || column > columns) {
        return;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TextPage::print(std::string_view codes)
{
    for (const char code : codes) {
        // The wrap waits for the next character: 80 characters leave the cursor at column 81, so a
        // full bottom row doesn't scroll until an 81st comes.
        if (cursorColumn_ > columns) {
            endLine();
        }
        cells_[static_cast<std::size_t>(cursorRow_ - 1)][static_cast<std::size_t>(cursorColumn_ - 1)] =
            static_cast<std::uint8_t>(code);
        ++cursorColumn_;
    }
}

void TextPage::endLine()
{
    cursorColumn_ = 1;
    if (cursorRow_ < rows) {
        ++cursorRow_;
        return;
    }
    // The top row moves to the end and is blanked there; the cursor stays on the last row.
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    cells_.back().fill(blank);
}

std::string TextPage::shownText() const
{
    std::string text;
    std::size_t pendingRows = 0;
    for (const auto& row : cells_) {
        const auto last =
            std::find_if(row.rbegin(), row.rend(), [](std::uint8_t code) { return code != blank && code != 0; });
        const auto used = static_cast<std::size_t>(row.rend() - last);
        // Empty rows are only counted, and written once a later row has text, which keeps gaps but
        // drops the rows at the end.
        if (used == 0) {
            ++pendingRows;
            continue;
        }
        text.append(pendingRows, '\n');
        pendingRows = 0;
        text += utf8AsShown(std::string_view(reinterpret_cast<const char*>(row.data()), used));
        text += '\n';
    }
    return text;
}

} // namespace biorhythm
