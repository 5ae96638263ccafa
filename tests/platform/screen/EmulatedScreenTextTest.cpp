/*
 * Pins down the text layer of the emulated screen, 25 rows of 80 columns counted from 1, drawn in
 * cells of 8 x 14 pixels on a 640 x 350 picture. The tests place the cursor, print, and read the
 * result back as characters, pixels or cursor position. They cover wrapping and scrolling, the
 * limits on positions and colours, and what a clear must wipe. Each case uses a new
 * EmulatedScreen, so no state passes from one to the next.
 */
#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/Glyphs.h"
#include "platform/screen/Palette.h"
#include "runtime/ProgramFailure.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

using testing::cellColour;
using testing::textAt;

TEST(EmulatedScreenText, AGlyphRepaintsItsWholeCell)
{
    EmulatedScreen screen;
    // Paints the first two text rows, 2 * 14 = 28 pixel rows, so that what the glyph overwrites
    // can be told from what it leaves.
    for (int y = 0; y < 28; ++y) {
        screen.drawLine(0, y, 639, y, 7, 0xFFFF);
    }
    screen.setTextColour(14);
    screen.moveCursor(2, 3);
    screen.printText("A");
    const Glyph& glyph = glyphTable['A'];
    for (int line = 0; line < 14; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
            // The highest bit of a glyph line is its leftmost pixel. Row 2, column 3 starts at x =
            // (3 - 1) * 8 = 16 and y = (2 - 1) * 14 = 14. Unlit pixels must turn to 0, not keep
            // the 7 underneath.
            const bool lit = (glyph[static_cast<std::size_t>(line)] >> (7 - bit)) & 1;
            EXPECT_EQ(screen.pixel(16 + bit, 14 + line), lit ? 14 : 0) << bit << "," << line;
        }
    }
    // Neighbouring cells keep the drawing.
    EXPECT_EQ(screen.pixel(15, 14), 7);
    EXPECT_EQ(screen.pixel(24, 27), 7);
    EXPECT_EQ(screen.pixel(16, 13), 7);
}

TEST(EmulatedScreenText, TextThatDoesNotFitStartsOnTheNextRow)
{
    struct Case {
        int column;
        std::size_t length;
        int expectedRow;
        int expectedColumn; // where the first character lands
    };
    // Text fits when column + length - 1 is at most 80: 71 + 10 - 1 = 80 stays, 72 + 10 - 1 = 81
    // moves. Text longer than a whole row would not fit on the next one either, so it starts where
    // the cursor is.
    for (const Case& c : std::vector<Case>{{71, 10, 3, 71},    // ends exactly in column 80
                                           {72, 10, 4, 1},     // one too long: the line ends first
                                           {75, 80, 4, 1},     // at most 80 characters: moved
                                           {75, 81, 3, 75}}) { // longer than 80: printed where it is
        EmulatedScreen screen;
        screen.moveCursor(3, c.column);
        screen.printText(std::string(c.length, 'x'));
        EXPECT_EQ(textAt(screen, c.expectedRow, c.expectedColumn, c.expectedColumn), "x")
            << c.column << " " << c.length;
        // When the text moves, the place where the cursor stood must stay blank.
        if (c.expectedRow == 4) {
            EXPECT_EQ(textAt(screen, 3, c.column, c.column), " ");
        }
    }
}

TEST(EmulatedScreenText, TheMoveAfterColumnEightyWaitsForTheNextCharacter)
{
    EmulatedScreen screen;
    screen.moveCursor(5, 1);
    screen.printText(std::string(80, 'a'));
    EXPECT_EQ(screen.cursorRow(), 5);
    // Column 81 means that the row is full and the move is still owed. The cursor row does not
    // change until another character needs the space.
    EXPECT_EQ(screen.cursorColumn(), 81);
    EXPECT_EQ(textAt(screen, 6, 1, 1), " ");
    screen.printText("b");
    EXPECT_EQ(textAt(screen, 6, 1, 1), "b");
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 2);

    // An end of line while the move waits goes to the next row only once.
    screen.moveCursor(10, 75);
    // Six characters from column 75 end exactly in column 80, which leaves the move waiting.
    // endLine must then give row 11, not 12.
    screen.printText("123456");
    screen.endLine();
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(EmulatedScreenText, EndLineScrollsRowsOneToTwentyFourFromTheBottomRows)
{
    // Both starting rows must end the same way: rows 2 to 24 move up by one, row 24 becomes blank,
    // row 25 keeps its text, and the cursor goes to row 24, column 1.
    for (const int startRow : {24, 25}) {
        EmulatedScreen screen;
        screen.moveCursor(2, 1);
        screen.printText("second");
        screen.moveCursor(24, 1);
        screen.printText("last");
        screen.moveCursor(25, 1);
        screen.printText("bottom");
        screen.moveCursor(startRow, 10);
        screen.endLine();
        EXPECT_EQ(textAt(screen, 1, 1, 6), "second") << startRow;
        EXPECT_EQ(textAt(screen, 23, 1, 4), "last") << startRow;
        EXPECT_EQ(textAt(screen, 24, 1, 4), "    ") << startRow;
        EXPECT_EQ(textAt(screen, 25, 1, 6), "bottom") << startRow;
        EXPECT_EQ(screen.cursorRow(), 24);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

TEST(EmulatedScreenText, WrappingPastColumnEightyOnRowTwentyFourScrolls)
{
    EmulatedScreen screen;
    screen.moveCursor(24, 79);
    // Ninety characters are more than a row holds, so printing starts at column 79 instead of
    // moving to a new row first.
    screen.printText(std::string(90, 'z'));
    // 2 characters on row 24, then 80 and 8 more, each wrap scrolling.
    EXPECT_EQ(textAt(screen, 22, 78, 80), " zz");
    EXPECT_EQ(textAt(screen, 23, 1, 80), std::string(80, 'z'));
    EXPECT_EQ(textAt(screen, 24, 1, 9), std::string(8, 'z') + " ");
    // The two scrolls carry the first two characters from row 24 up to row 22.
    EXPECT_EQ(screen.scrollCount(), 2U);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 9);
}

TEST(EmulatedScreenText, MoveCursorRefusesPositionsOffTheTextLayer)
{
    struct Case {
        int row, column;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{{0, 1, false},
                                           {26, 1, false},
                                           {1, 0, false},
                                           {1, 81, false},
                                           {-3, 40, false},
                                           {1, 1, true},
                                           {25, 80, true}}) {
        EmulatedScreen screen;
        // A starting place other than the home position, so that a refused move which still reset
        // the cursor would be noticed.
        screen.moveCursor(7, 7);
        try {
            screen.moveCursor(c.row, c.column);
            EXPECT_TRUE(c.accepted) << c.row << "," << c.column;
            EXPECT_EQ(screen.cursorRow(), c.row);
        } catch (const ProgramFailure& failure) {
            EXPECT_FALSE(c.accepted) << c.row << "," << c.column;
            // Refusal is a ProgramFailure with number 5, and both coordinates stay as they were,
            // even when only one of them was out of range.
            EXPECT_EQ(failure.number(), 5);
            EXPECT_EQ(screen.cursorRow(), 7);
            EXPECT_EQ(screen.cursorColumn(), 7);
        }
    }
}

TEST(EmulatedScreenText, TextColourKeepsItsLowFourBits)
{
    // Only value & 15 counts: 17 is 0b10001 and keeps 1, while -1 has all its bits set and keeps
    // 15. No value is refused.
    for (const auto& [given, kept] : std::vector<std::pair<int, int>>{{16, 0}, {17, 1}, {31, 15}, {14, 14}, {-1, 15}}) {
        EmulatedScreen screen;
        screen.setTextColour(given);
        EXPECT_EQ(screen.textColour(), kept) << given;
        screen.printText("#");
        EXPECT_EQ(cellColour(screen, 1, 1), kept) << given;
    }
}

TEST(EmulatedScreenText, BackgroundColourSelectsTheShadeOfColourZero)
{
    EmulatedScreen screen;
    EXPECT_EQ(screen.palette(), standardPalette);
    screen.setBackgroundColour(1);
    EXPECT_EQ(screen.palette()[0], 0x0000AAu);
    screen.setBackgroundColour(64 + 57); // only the low six bits count: 0b111001
    // In an EGA colour the low three bits add 0xAA to blue, green and red, and the next three add
    // 0x55. For 0b111001 blue gets both, 0xFF, and the others 0x55 each.
    EXPECT_EQ(screen.palette()[0], 0x5555FFu);
    screen.setBackgroundColour(0);
    EXPECT_EQ(screen.palette()[0], 0x000000u);
    EXPECT_EQ(screen.palette()[15], 0xFFFFFFu);
}

TEST(EmulatedScreenText, ClearBlanksEveryPixelAndHomesTheCursor)
{
    EmulatedScreen screen;
    screen.moveCursor(12, 40);
    screen.printText("text");
    screen.drawLine(0, 0, 639, 349, 15, 0xFFFF);
    screen.clear();
    for (const std::uint8_t pixel : screen.colourNumbers()) {
        // Fatal, so that a failed clear stops at the first wrong pixel and does not report up to
        // 224000 of them.
        ASSERT_EQ(pixel, 0);
    }
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

// A clear right after another has nothing to wipe and may skip the work,
// and a clear wipes only the rows drawn on since the one before, so each way
// of putting pixels on the screen must count as a change and as ink on its
// rows: drawn between two clears, nothing of it may survive the second.
TEST(EmulatedScreenText, ClearWipesWhateverWasDrawnSinceTheClearBefore)
{
    struct Case {
        const char* description;
        std::function<void(EmulatedScreen&)> draw;
    };
    const std::vector<Case> cases{
        {"text", [](EmulatedScreen& screen) { screen.printText("text"); }},
        {"a line", [](EmulatedScreen& screen) { screen.drawLine(0, 0, 639, 349, 9, 0xFFFF); }},
        {"a point", [](EmulatedScreen& screen) { screen.plotPoint(320, 175); }},
        {"a box", [](EmulatedScreen& screen) { screen.drawBox(10, 10, 20, 20); }},
        {"a filled cell", [](EmulatedScreen& screen) { screen.fillCell(3, 3, 12); }},
        {"a cell's pixels set back",
         [](EmulatedScreen& screen) {
             // Writes pixels straight into a cell, without going through a glyph or a line.
             EmulatedScreen::CellPixels cell{};
             cell.fill(5);
             screen.setCellPixels(7, 7, cell);
         }},
        // The background colour leaves a blank screen blank, never a drawn one.
        {"text, then the background colour",
         [](EmulatedScreen& screen) {
             // The colour change comes last here, so it must not mark a screen that holds text as
             // blank.
             screen.printText("text");
             screen.setBackgroundColour(1);
         }},
        {"the background colour, then text",
         [](EmulatedScreen& screen) {
             screen.setBackgroundColour(1);
             screen.printText("text");
         }},
        {"text scrolled up",
         [](EmulatedScreen& screen) {
             // Scrolling moves the ink from row 24 to row 23, pixel rows 308 to 321, so the record
             // of drawn rows has to move with it.
             screen.moveCursor(24, 1);
             screen.printText("scrolled");
             screen.endLine();
         }},
        {"a point on the first row and one on the last",
         [](EmulatedScreen& screen) {
             // Ink at both extremes, y = 0 and y = 349, catches a range that is one row short at
             // either end.
             screen.plotPoint(0, 0);
             screen.plotPoint(639, 349);
         }},
        {"text in the last cell",
         [](EmulatedScreen& screen) {
             screen.moveCursor(25, 80);
             screen.printText("x");
         }},
        {"text on the second row scrolled to the first",
         [](EmulatedScreen& screen) {
             // The ink starts at pixel rows 14 to 27 and ends at 0 to 13, above where it was
             // drawn.
             screen.moveCursor(2, 1);
             screen.printText("up");
             screen.moveCursor(24, 1);
             screen.endLine();
         }},
    };
    for (const Case& drawing : cases) {
        SCOPED_TRACE(drawing.description);
        EmulatedScreen screen;
        screen.clear();
        // The second clear puts the screen in the state where there is nothing to wipe, from which
        // a drawing must bring it out.
        screen.clear();
        drawing.draw(screen);
        // Makes sure that the drawing left something visible; the last check would otherwise pass
        // on a screen that was blank all along.
        ASSERT_NE(std::ranges::count(screen.colourNumbers(), 0), EmulatedScreen::width * EmulatedScreen::height);
        screen.clear();
        EXPECT_EQ(std::ranges::count(screen.colourNumbers(), 0), EmulatedScreen::width * EmulatedScreen::height);
    }
}

} // namespace
} // namespace biorhythm
