#pragma once

#include "runtime/NumberRules.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace biorhythm {

// The 640 x 350 screen in 16 colours with its 25 x 80 text layer, shared by
// every back end. It knows nothing of windows or files: back ends read its
// pixels and palette to show them.
class EmulatedScreen {
public:
    static constexpr int width = 640;
    static constexpr int height = 350;
    static constexpr int rows = 25;
    static constexpr int columns = 80;
    static constexpr int cellWidth = 8;
    static constexpr int cellHeight = 14;

    struct Point {
        int x = 0;
        int y = 0;
    };

    // A row holds two pixels a byte, the left one in the high half: half
    // the memory to fault in and to wipe of a byte a pixel, and already the
    // rows of a 16-colour PNG.
    static constexpr int rowBytes = width / 2;
    static_assert(width % 2 == 0);

    EmulatedScreen();

    // Pixels and what they show.
    std::uint8_t pixel(int x, int y) const
    {
        const std::uint8_t pair = packed_[static_cast<std::size_t>(y * rowBytes + x / 2)];
        return (x & 1) == 0 ? static_cast<std::uint8_t>(pair >> 4) : static_cast<std::uint8_t>(pair & 15);
    }
    // Row y (0 to height - 1), rowBytes bytes as stored.
    const std::uint8_t* packedRow(int y) const { return packed_.data() + static_cast<std::size_t>(y * rowBytes); }
    // Every pixel's colour number, a byte each, row by row.
    void unpackColourNumbers(std::span<std::uint8_t, width * height> target) const;
    std::vector<std::uint8_t> colourNumbers() const;
    // 0xRRGGBB of each colour number, colour 0 as set by setBackgroundColour.
    std::array<std::uint32_t, 16> palette() const;
    // Grows whenever something visible changes, so back ends redraw only then.
    std::uint64_t changeCount() const { return changeCount_; }

    // Text state. The column is 81 while the move after column 80 waits for
    // the next character.
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int textColour() const { return textColour_; }
    Point graphicsPosition() const { return graphicsPosition_; }
    // How many times rows 1 to 24 have scrolled, so that a line editor can
    // follow what it echoed.
    std::uint64_t scrollCount() const { return scrollCount_; }

    void clear();
    void setTextColour(int colour);
    void setBackgroundColour(int colour);
    void moveCursor(int row, int column);
    void printText(std::string_view text);
    void endLine();

    void drawLine(Extended x1, Extended y1, Extended x2, Extended y2, int colour, std::uint16_t style);
    void drawLineTo(Extended x2, Extended y2, int colour, std::uint16_t style);
    void drawBox(Extended x1, Extended y1, Extended x2, Extended y2);
    void plotPoint(Extended x, Extended y);

    // Paints one cell with a glyph, or fills it in one colour; rows and
    // columns outside the text layer are ignored.
    void paintCell(int row, int column, std::uint8_t code, int colour);
    void fillCell(int row, int column, int colour);

    // The colour numbers of one cell's pixels, row by row, so that it can
    // be shown otherwise for a while and then given back; outside the text
    // layer a cell reads as colour 0 and takes nothing.
    using CellPixels = std::array<std::uint8_t, cellWidth * cellHeight>;
    CellPixels cellPixels(int row, int column) const;
    void setCellPixels(int row, int column, const CellPixels& cell);

private:
    void setPixel(int x, int y, int colour);
    // Writes colour number `nibble` (0 to 15) at (x, y), which must be on
    // the screen; whether the pixel changed. Counting the change and
    // inking its row are the caller's.
    bool storePixel(int x, int y, std::uint8_t nibble)
    {
        std::uint8_t& stored = packed_[static_cast<std::size_t>(y * rowBytes + x / 2)];
        const int shift = (x & 1) == 0 ? 4 : 0;
        const auto value = static_cast<std::uint8_t>((stored & ~(15 << shift)) | (nibble << shift));
        const bool changed = stored != value;
        stored = value;
        return changed;
    }
    void drawLinePixels(Point from, Point to, int colour, std::uint16_t style);
    void printCharacter(std::uint8_t code);
    void advanceRow();
    void scrollUp();
    // Rows `top` up to `bottom` may now hold pixels other than 0.
    void inked(int top, int bottom)
    {
        inkTop_ = top < inkTop_ ? top : inkTop_;
        inkBottom_ = bottom > inkBottom_ ? bottom : inkBottom_;
    }

    std::array<std::uint8_t, rowBytes * height> packed_{};
    std::uint64_t changeCount_ = 0;
    // Rows from inkTop_ up to inkBottom_ may hold pixels other than 0; all
    // others are 0, so that a clear wipes those rows alone (the display's
    // proof line, two rows, used to cost a wipe of the whole screen), and
    // none where nothing was drawn since the clear before.
    int inkTop_ = height;
    int inkBottom_ = 0;
    std::uint64_t scrollCount_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int textColour_ = 15;
    int backgroundRegister_ = 0;
    Point graphicsPosition_{};
};

} // namespace biorhythm
