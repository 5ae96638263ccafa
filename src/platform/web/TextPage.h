#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace biorhythm {

// The text the page shows in the place of the screen while the graphics
// screen is not selected: 25 rows of 80 code page 437 cells and a cursor,
// as the display found at start on a PC.
class TextPage {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    TextPage() { clear(); }

    void clear();
    // A place off the page leaves the cursor where it is.
    void moveCursor(int row, int column);
    void print(std::string_view codes);
    void endLine();

    // The rows as UTF-8, blanks at their ends and empty rows at the end left
    // out, each row ended by a line feed.
    std::string shownText() const;

private:
    std::array<std::array<std::uint8_t, columns>, rows> cells_{};
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
};

} // namespace biorhythm
