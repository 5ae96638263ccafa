#include "platform/services/LineEditor.h"
#include "platform/headless/KeyScript.h"
#include "platform/screen/EmulatedScreen.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

using testing::cellColour;
using testing::textAt;

class ScriptedKeys {
public:
    explicit ScriptedKeys(std::string_view script)
    {
        for (std::string& key : parseKeyScript(script)) {
            keys_.push_back(std::move(key));
        }
    }
    std::string next()
    {
        // An editor that does not stop at Enter ends here with an exception; front() on an empty
        // deque would be undefined.
        if (keys_.empty()) {
            throw std::logic_error("the editor asked for more keys than the script has");
        }
        // Copied before pop_front, which destroys the element that front() refers to.
        std::string key = keys_.front();
        keys_.pop_front();
        return key;
    }
    bool empty() const { return keys_.empty(); }

private:
    std::deque<std::string> keys_;
};

std::string edit(EmulatedScreen& screen, std::string_view script)
{
    ScriptedKeys keys(script);
    std::string result = editLine(screen, [&] { return keys.next(); });
    // Together with the throw in next(), this demands that the editor use exactly the scripted
    // keys and read nothing after Enter.
    EXPECT_TRUE(keys.empty()) << "keys left after Enter";
    return result;
}

TEST(LineEditor, KeysAndTheFieldTheyGive)
{
    struct Case {
        std::string script;
        std::string result;
    };
    // The result is the first field of the line, not the whole line: "9,15,73" ends at the comma
    // and gives "9", while quotes keep the comma in "9,15". Left removes a character just as
    // backspace does. Results with code 0 need an explicit length, since the zero would otherwise
    // end the string.
    const std::vector<Case> cases{
        {"9-15-73\\r", "9-15-73"},
        {"abc\\b\\bx\\r", "ax"},
        {"abc<Left>d\\r", "abd"},
        {"\\b<Left>7\\r", "7"}, // nothing to remove
        {"abc\\eXY\\r", "XY"},
        {"   9 15 73\\r", "9 15 73"},
        {"\\t\\x0a 5\\r", "5"}, // tabs and line feeds lead too
        {"\"9,15\",73\\r", "9,15"},
        {"\"abc\\r", "abc"}, // no closing quote
        {"9,15,73\\r", "9"},
        {"9 15 73  ,x\\r", "9 15 73  "},           // trailing blanks kept
        {"<Up>a<F1>\\r", std::string("\0a\0", 3)}, // keys without a character go in as code 0
        {"<Del><Home>\\b\\r", std::string("\0", 1)},
        {"\\r", ""},
        {"    \\r", ""},
    };
    for (const Case& c : cases) {
        EmulatedScreen screen;
        screen.moveCursor(12, 60);
        EXPECT_EQ(edit(screen, c.script), c.result) << c.script;
    }
}

// The line as it stands, seen each time the editor asks for a key: what a
// display that repeats the line in words is given. It holds every character
// typed, the blanks and the text after a comma too, where the field returned
// is cut.
TEST(LineEditor, KeepsTheWholeLineAsItStandsWhereItIsFollowed)
{
    struct Case {
        std::string script;
        std::vector<std::string> seen;
        std::string entered;
    };
    const std::vector<Case> cases{
        {"9-1\\r", {"", "9", "9-", "9-1"}, "9-1"},
        {"ab\\b<Left>c\\r", {"", "a", "ab", "a", "", "c"}, "c"},
        {"ab\\e\\ex\\r", {"", "a", "ab", "", "", "x"}, "x"},
        {" 9,1\\r", {"", " ", " 9", " 9,", " 9,1"}, " 9,1"},
        {"\\b\\r", {"", ""}, ""},
    };
    for (const Case& c : cases) {
        EmulatedScreen screen;
        screen.moveCursor(12, 60);
        ScriptedKeys keys(c.script);
        std::string shown = "left from before";
        std::vector<std::string> seen;
        editLine(
            screen,
            [&] {
                seen.push_back(shown);
                return keys.next();
            },
            &shown);
        EXPECT_EQ(seen, c.seen) << c.script;
        EXPECT_EQ(shown, c.entered) << c.script;
    }
}

TEST(LineEditor, AcceptsAtMostTwoHundredFiftyFiveCharacters)
{
    EmulatedScreen screen;
    screen.moveCursor(12, 60);
    // The 45 characters past the limit are dropped, yet Enter still ends the entry.
    EXPECT_EQ(edit(screen, std::string(300, '7') + "\\r"), std::string(255, '7'));

    EmulatedScreen again;
    again.moveCursor(12, 60);
    // Backspace takes the 255th character, not one of the dropped ones, so 254 sevens remain and
    // the 8 fits again.
    EXPECT_EQ(edit(again, std::string(300, '7') + "\\b8\\r"), std::string(254, '7') + "8");
}

TEST(LineEditor, EchoesInTheTextColourWithAnInvertedCursorCell)
{
    EmulatedScreen screen;
    screen.setTextColour(14);
    screen.moveCursor(12, 60);
    ScriptedKeys keys("12\\b3\\r");
    int asked = 0;
    editLine(screen, [&] {
        ++asked;
        if (asked == 1) {
            EXPECT_EQ(cellColour(screen, 12, 60), 14);
            // The cell is still blank, so inverting it lights all 8 pixels in each of its 14 rows.
            const Glyph solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            EXPECT_EQ(testing::cellPattern(screen, 12, 60), solid);
        }
        // "1" and "2" are echoed by now, and the cursor block stands in column 62.
        if (asked == 3) {
            EXPECT_EQ(textAt(screen, 12, 60, 61), "12");
            EXPECT_EQ(cellColour(screen, 12, 60), 14);
            EXPECT_EQ(cellColour(screen, 12, 62), 14);
        }
        if (asked == 4) {
            // Backspace took the 2 back and the cursor stands in its place.
            EXPECT_EQ(textAt(screen, 12, 60, 60), "1");
            // The cursor's former cell must be dark again once the cursor has moved back.
            EXPECT_EQ(cellColour(screen, 12, 62), 0);
            EXPECT_EQ(screen.cursorColumn(), 61);
        }
        return keys.next();
    });
    // The trailing blank shows that Enter also removed the cursor from column 62 before moving to
    // the next row.
    EXPECT_EQ(textAt(screen, 12, 60, 62), "13 ");
    EXPECT_EQ(screen.cursorRow(), 13);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

// Every pixel of a cell, row by row, read straight from the screen.
std::vector<int> cellPixelsOf(const EmulatedScreen& screen, int row, int column)
{
    std::vector<int> pixels;
    // Rows and columns count from 1 and pixels from 0: row 12 covers y 154 to 167, and column 60
    // covers x 472 to 479.
    for (int y = (row - 1) * 14; y < row * 14; ++y) {
        for (int x = (column - 1) * 8; x < column * 8; ++x) {
            pixels.push_back(screen.pixel(x, y));
        }
    }
    return pixels;
}

// The expected cursor cell: background pixels take the text colour, and a pixel of whatever other
// colour turns to 0. Colours 13 and 14 both become 0, so inverting a second time could not bring
// them back.
std::vector<int> invertedIn(const std::vector<int>& pixels, int textColour)
{
    std::vector<int> inverted;
    inverted.reserve(pixels.size());
    for (const int colour : pixels) {
        inverted.push_back(colour == 0 ? textColour : 0);
    }
    return inverted;
}

TEST(LineEditor, TheCursorInvertsTheCellUnderItAndGivesItBackUnchanged)
{
    // Text left from an earlier entry, crossed by a dotted rule in another
    // colour, as the prompts reprinted after a failure find it.
    EmulatedScreen screen;
    screen.setTextColour(14);
    screen.moveCursor(12, 60);
    screen.printText("9,15,73");
    // The rule at y 161 runs through the middle of row 12, so these cells hold pixels of two
    // colours that the cursor must give back.
    screen.drawLine(0, 161, 639, 161, 13, 0x1111);
    std::vector<std::vector<int>> before;
    for (int column = 60; column <= 67; ++column) {
        before.push_back(cellPixelsOf(screen, 12, column));
    }
    // Valid for columns 60 to 67 only, the ones saved above.
    const auto beforeAt = [&](int column) { return before[static_cast<std::size_t>(column - 60)]; };

    screen.setTextColour(12);
    screen.moveCursor(12, 60);
    ScriptedKeys keys("a<Left>\\e\\r");
    int asked = 0;
    editLine(screen, [&] {
        ++asked;
        switch (asked) {
        case 1: // on the 9, nothing typed yet
            EXPECT_EQ(cellPixelsOf(screen, 12, 60), invertedIn(beforeAt(60), 12));
            break;
        case 2: // "a" over the 9; the comma beside it carries the cursor
            EXPECT_EQ(textAt(screen, 12, 60, 60), "a");
            EXPECT_EQ(cellColour(screen, 12, 60), 12);
            EXPECT_EQ(cellPixelsOf(screen, 12, 61), invertedIn(beforeAt(61), 12));
            break;
        case 3: // Left took the "a" back: the comma is whole again
            EXPECT_EQ(cellPixelsOf(screen, 12, 61), beforeAt(61));
            // Taking back the "a" leaves a blank cell, not the earlier 9, so the cursor shows as a
            // full block in colour 12.
            EXPECT_EQ(cellPixelsOf(screen, 12, 60), invertedIn(std::vector<int>(8 * 14, 0), 12));
            break;
        default: // Esc with nothing left to take
            EXPECT_EQ(cellPixelsOf(screen, 12, 61), beforeAt(61));
            break;
        }
        return keys.next();
    });
    // The default branch would accept further calls too, so the count is checked here: one call
    // for each of the four keys.
    EXPECT_EQ(asked, 4);
    // Enter leaves every cell the cursor passed as it found it.
    EXPECT_EQ(cellPixelsOf(screen, 12, 60), std::vector<int>(8 * 14, 0));
    for (int column = 61; column <= 67; ++column) {
        EXPECT_EQ(cellPixelsOf(screen, 12, column), beforeAt(column)) << column;
    }
}

TEST(LineEditor, TypingOverEarlierTextKeepsWhatIsNotTypedOver)
{
    EmulatedScreen screen;
    screen.setTextColour(14);
    screen.moveCursor(12, 60);
    screen.printText("9,15,73");
    // printText left the cursor behind the text; the entry has to start on the 9 again.
    screen.moveCursor(12, 60);
    EXPECT_EQ(edit(screen, "a\\r"), "a");
    EXPECT_EQ(textAt(screen, 12, 60, 66), "a,15,73");
}

TEST(LineEditor, EscapeErasesAnEchoThatWrappedOntoTheNextRow)
{
    EmulatedScreen screen;
    screen.moveCursor(12, 60);
    std::string typed(30, 'q');
    // From column 60, 21 characters fit up to column 80 and the other 9 go to columns 1 to 9 of
    // row 13. Escape must clear both parts and return to column 60, where the Z lands.
    edit(screen, typed + "\\eZ\\r");
    EXPECT_EQ(textAt(screen, 12, 60, 80), "Z" + std::string(20, ' '));
    EXPECT_EQ(textAt(screen, 13, 1, 12), std::string(12, ' '));
}

TEST(LineEditor, FirstFieldRules)
{
    // Blanks, tabs and line feeds before the field are skipped. A quote opens a quoted field only
    // as its first character: "a, b" keeps its comma and loses what follows the closing quote,
    // while a"b" keeps its quotes.
    for (const auto& [line, field] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {" \t\n x, y", "x"}, {"\"a, b\" c", "a, b"}, {"a\"b\",c", "a\"b\""}, {"\"\"", ""}}) {
        EXPECT_EQ(firstField(line), field) << line;
    }
}

} // namespace
} // namespace biorhythm
