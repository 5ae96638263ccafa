/*
 * Keeps a sixteen-colour screen as packed pixels, two a byte, and draws text and lines into it.
 * Text runs from printText through the cursor to paintCell, lines from drawLine through walkLine
 * to single pixels. Changed pixels raise changeCount_ and report their rows to inked, because
 * clear wipes only the rows from inkTop_ to inkBottom_. The background register stays apart from
 * the pixels and takes effect in palette.
 */
#include "platform/screen/EmulatedScreen.h"

#include "platform/screen/Glyphs.h"
#include "platform/screen/Palette.h"
#include "runtime/ProgramFailure.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace biorhythm {

namespace {

// drawLine and plotPoint share this conversion, so a point and a line end given the same values
// land on the same pixel.
EmulatedScreen::Point toPoint(Extended x, Extended y)
{
    return {toInt16(x), toInt16(y)};
}

} // namespace

EmulatedScreen::EmulatedScreen() = default;

std::array<std::uint32_t, 16> EmulatedScreen::palette() const
{
    auto colours = standardPalette;
    // Colour number 0 is shown in whatever the background register holds; the pixels themselves
    // stay 0.
    colours[0] = egaRegisterColour(backgroundRegister_);
    return colours;
}

// The high half is the left pixel: a byte 0x3A gives 3, then 10.
void EmulatedScreen::unpackColourNumbers(std::span<std::uint8_t, width * height> target) const
{
    auto out = target.begin();
    for (const std::uint8_t pair : packed_) {
        *out++ = static_cast<std::uint8_t>(pair >> 4);
        *out++ = static_cast<std::uint8_t>(pair & 15);
    }
}

std::vector<std::uint8_t> EmulatedScreen::colourNumbers() const
{
    std::vector<std::uint8_t> numbers(width * height);
    // A vector's size is known only at run time, so the fixed-size span is made explicitly; the
    // vector must hold exactly width * height numbers.
    unpackColourNumbers(std::span<std::uint8_t, width * height>(numbers));
    return numbers;
}

// Points off the screen are dropped silently, which is what clips a line that leaves it. Only the
// low four bits of the colour count: 17 draws as 1.
void EmulatedScreen::setPixel(int x, int y, int colour)
{
    if (x < 0 || x >= width || y < 0 || y >= height) {
        return;
    }
    if (storePixel(x, y, static_cast<std::uint8_t>(colour & 15))) {
        ++changeCount_;
        inked(y, y + 1);
    }
}

void EmulatedScreen::clear()
{
    // A clear with nothing drawn since the one before has nothing to wipe.
    if (inkTop_ < inkBottom_) {
        std::fill(packed_.begin() + inkTop_ * rowBytes, packed_.begin() + inkBottom_ * rowBytes, 0);
    }
    // Top below bottom means no inked rows, so a second clear in a row skips the fill. It still
    // counts as a change and sends the cursor home, while the colours and graphicsPosition_ stay.
    inkTop_ = height;
    inkBottom_ = 0;
    ++changeCount_;
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void EmulatedScreen::setTextColour(int colour)
{
    textColour_ = colour & 15;
}

void EmulatedScreen::setBackgroundColour(int colour)
{
    // Masked before the comparison, so 65 over a register holding 1 is no change.
    const int value = colour & 63;
    if (value != backgroundRegister_) {
        // The register changes what is shown, not the pixels: no row is
        // inked, and a blank screen stays one the next clear need not wipe.
        backgroundRegister_ = value;
        ++changeCount_;
    }
}

// Rows and columns count from 1. The check comes before both assignments, so a refused move leaves
// the cursor where it was.
void EmulatedScreen::moveCursor(int row, int column)
{
    if (row < 1 || row > rows || column < 1 || column > columns) {
        throw ProgramFailure(FailureCode::invalidArgument);
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

void EmulatedScreen::scrollUp()
{
    // Rows 1 to 24 move up one row; row 25 stays where it is.
    constexpr int scrolledLines = (rows - 1) * cellHeight;
    const auto begin = packed_.begin();
    // Copying forwards is right for this overlap, as the target lies before the source.
    std::copy(begin + cellHeight * rowBytes, begin + scrolledLines * rowBytes, begin);
    std::fill(begin + (scrolledLines - cellHeight) * rowBytes, begin + scrolledLines * rowBytes, 0);
    inked(0, scrolledLines);
    ++changeCount_;
    ++scrollCount_;
}

void EmulatedScreen::advanceRow()
{
    cursorColumn_ = 1;
    // From row 24 or 25 the text scrolls and the cursor ends on row 24, so printing never advances
    // into row 25; only moveCursor puts the cursor there.
    if (cursorRow_ >= rows - 1) {
        scrollUp();
        cursorRow_ = rows - 1;
    } else {
        ++cursorRow_;
    }
}

void EmulatedScreen::endLine()
{
    advanceRow();
}

namespace {

// Each glyph row byte spread to the four bytes of its eight pixels, each
// pixel 0xF or 0x0: the leftmost at the lowest address, high half first.
constexpr std::array<std::uint32_t, 256> spreadRows = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::size_t bits = 0; bits < 256; ++bits) {
        std::uint32_t spread = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((bits >> (7 - bit)) & 1) {
                // Pixel 0 goes to bits 4 to 7 and pixel 1 to bits 0 to 3 of the first byte, pixel
                // 2 to bits 12 to 15. The row 0x41, pixels 1 and 7, becomes 0x0F00000F.
                const int shift = 8 * (bit / 2) + ((bit & 1) == 0 ? 4 : 0);
                spread |= std::uint32_t{0xF} << shift;
            }
        }
        table[bits] = spread;
    }
    return table;
}();

} // namespace

void EmulatedScreen::paintCell(int row, int column, std::uint8_t code, int colour)
{
    if (row < 1 || row > rows || column < 1 || column > columns) {
        return;
    }
    // A cell lies wholly on the screen, so it is written eight pixels at a time.
    static_assert(std::endian::native == std::endian::little);
    // Eight pixels are four bytes, just the one 32-bit word loaded and stored for each glyph row.
    static_assert(cellWidth == 8);
    const Glyph& glyph = glyphTable[code];
    // The colour repeated in all eight halves: 5 gives 0x55555555. Masked with a spread row it
    // leaves ink where the glyph has a bit and 0 elsewhere, so painting also wipes what the cell
    // held.
    const std::uint32_t ink = std::uint32_t{0x11111111} * static_cast<std::uint32_t>(colour & 15);
    std::uint8_t* line =
        &packed_[static_cast<std::size_t>(((row - 1) * cellHeight) * rowBytes + (column - 1) * (cellWidth / 2))];
    bool changed = false;
    for (const std::uint8_t bits : glyph) {
        const std::uint32_t value = spreadRows[bits] & ink;
        std::uint32_t previous = 0;
        std::memcpy(&previous, line, sizeof previous);
        // Compared before the store overwrites it. Repainting the same character is no change, and
        // a differing cell counts as one change however many pixels differ.
        changed = changed || previous != value;
        std::memcpy(line, &value, sizeof value);
        line += rowBytes;
    }
    if (changed) {
        ++changeCount_;
        inked((row - 1) * cellHeight, row * cellHeight);
    }
}

// Goes pixel by pixel through setPixel, so each changed pixel counts by itself, unlike in
// paintCell.
void EmulatedScreen::fillCell(int row, int column, int colour)
{
    CellPixels cell{};
    cell.fill(static_cast<std::uint8_t>(colour & 15));
    setCellPixels(row, column, cell);
}

// A cell off the screen reads as all zeros, the same as a blank one.
EmulatedScreen::CellPixels EmulatedScreen::cellPixels(int row, int column) const
{
    CellPixels cell{};
    if (row < 1 || row > rows || column < 1 || column > columns) {
        return cell;
    }
    const int left = (column - 1) * cellWidth;
    const int top = (row - 1) * cellHeight;
    for (int line = 0; line < cellHeight; ++line) {
        for (int bit = 0; bit < cellWidth; ++bit) {
            cell[static_cast<std::size_t>(line * cellWidth + bit)] = pixel(left + bit, top + line);
        }
    }
    return cell;
}

void EmulatedScreen::setCellPixels(int row, int column, const CellPixels& cell)
{
    if (row < 1 || row > rows || column < 1 || column > columns) {
        return;
    }
    const int left = (column - 1) * cellWidth;
    const int top = (row - 1) * cellHeight;
    for (int line = 0; line < cellHeight; ++line) {
        for (int bit = 0; bit < cellWidth; ++bit) {
            setPixel(left + bit, top + line, cell[static_cast<std::size_t>(line * cellWidth + bit)]);
        }
    }
}

// The wrap waits for the next character: one printed in the last column leaves the cursor a column
// beyond it, so filling row 24 does not scroll by itself. Control codes are painted as glyphs like
// the rest.
void EmulatedScreen::printCharacter(std::uint8_t code)
{
    if (cursorColumn_ > columns) {
        advanceRow();
    }
    paintCell(cursorRow_, cursorColumn_, code, textColour_);
    ++cursorColumn_;
}

void EmulatedScreen::printText(std::string_view text)
{
    const auto length = static_cast<int>(text.size());
    // Text too long for the rest of the row starts on a new one: with 80 columns and the cursor at
    // 75, six characters stay and seven move. Text longer than a whole row starts where the cursor
    // is and wraps in printCharacter.
    if (cursorColumn_ + length - 1 > columns && length <= columns) {
        endLine();
    }
    for (const char character : text) {
        printCharacter(static_cast<std::uint8_t>(character));
    }
}

namespace {

// Bresenham from `from` to `to`, `plot` called at each point whose bit of
// `style` is set; the style mask starts again at bit 15.
template <class Plot>
void walkLine(EmulatedScreen::Point from, EmulatedScreen::Point to, std::uint16_t style, Plot plot)
{
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int stepX = to.x >= from.x ? 1 : -1;
    const int stepY = to.y >= from.y ? 1 : -1;
    const int count = std::max(dx, dy);
    int x = from.x;
    int y = from.y;
    // Starting at half the longer side centres the steps of the shorter one. From (0,0) to (4,2)
    // the error starts at 2 and the points are (0,0), (1,0), (2,1), (3,1), (4,2). Equal ends give
    // a single point.
    int error = (dx >= dy ? dx : dy) / 2;
    for (int index = 0; index <= count; ++index) {
        if ((style >> (15 - (index & 15))) & 1) {
            plot(x, y);
        }
        if (dx >= dy) {
            x += stepX;
            error -= dy;
            if (error < 0) {
                y += stepY;
                error += dx;
            }
        } else {
            y += stepY;
            error -= dx;
            if (error < 0) {
                x += stepX;
                error += dy;
            }
        }
    }
}

bool onScreen(EmulatedScreen::Point point)
{
    return point.x >= 0 && point.x < EmulatedScreen::width && point.y >= 0 && point.y < EmulatedScreen::height;
}

} // namespace

void EmulatedScreen::drawLinePixels(Point from, Point to, int colour, std::uint16_t style)
{
    if (!onScreen(from) || !onScreen(to)) {
        walkLine(from, to, style, [this, colour](int x, int y) { setPixel(x, y, colour); });
        return;
    }
    // Both ends on the screen, so every point between them is: each is
    // written without a look at the edges, and the changes are counted
    // once for the line (a chart draws some 10,000 points).
    const auto nibble = static_cast<std::uint8_t>(colour & 15);
    std::uint64_t changes = 0;
    walkLine(from, to, style,
             [this, nibble, &changes](int x, int y) { changes += storePixel(x, y, nibble) ? 1U : 0U; });
    if (changes != 0) {
        changeCount_ += changes;
        // The lower bound is exclusive, hence the one more. The whole height is reported, even
        // rows where the style left gaps.
        inked(std::min(from.y, to.y), std::max(from.y, to.y) + 1);
    }
}

void EmulatedScreen::drawLine(Extended x1, Extended y1, Extended x2, Extended y2, int colour, std::uint16_t style)
{
    const Point first = toPoint(x1, y1);
    const Point second = toPoint(x2, y2);
    // From the end with the smaller x; from the second point when the x agree.
    if (first.x < second.x) {
        drawLinePixels(first, second, colour, style);
    } else {
        drawLinePixels(second, first, colour, style);
    }
    // The position is the second point as given, whichever end the drawing began from, so
    // drawLineTo can continue from there.
    graphicsPosition_ = second;
}

void EmulatedScreen::drawLineTo(Extended x2, Extended y2, int colour, std::uint16_t style)
{
    drawLine(graphicsPosition_.x, graphicsPosition_.y, x2, y2, colour, style);
}

// Four solid sides in colour 15; the last one leaves graphicsPosition_ at (x1, y2).
void EmulatedScreen::drawBox(Extended x1, Extended y1, Extended x2, Extended y2)
{
    drawLine(x1, y1, x2, y1, 15, 0xFFFF);
    drawLine(x2, y1, x2, y2, 15, 0xFFFF);
    drawLine(x1, y2, x2, y2, 15, 0xFFFF);
    drawLine(x1, y1, x1, y2, 15, 0xFFFF);
}

void EmulatedScreen::plotPoint(Extended x, Extended y)
{
    const Point point = toPoint(x, y);
    setPixel(point.x, point.y, 15);
    // Moves even when the point is off the screen and nothing was drawn.
    graphicsPosition_ = point;
}

} // namespace biorhythm
