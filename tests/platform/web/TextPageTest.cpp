/*
 * Drives a TextPage by cursor moves, printing and line ends, then compares shownText, which gives
 * one line for each row down to the last one used.
 */
#include "platform/web/TextPage.h"

#include <gtest/gtest.h>

#include <string>

namespace biorhythm {
namespace {

TEST(TextPage, ShowsTheDisplayFailureMessageWhereItWasPrinted)
{
    TextPage page;
    page.clear();
    // Places count from 1: row 5, column 10 leaves four empty rows and nine blanks before the
    // text.
    page.moveCursor(5, 10);
    page.print("This program requires an EGA graphics card with 256k to run.");
    page.endLine();
    page.endLine();
    page.endLine();
    page.print("Press any key to continue....");
    page.endLine();
    EXPECT_EQ(page.shownText(), "\n\n\n\n         This program requires an EGA graphics card with 256k to run.\n\n\n"
                                "Press any key to continue....\n");
}

TEST(TextPage, WrapsAfterColumn80AndScrollsAtTheLastRow)
{
    TextPage page;
    page.moveCursor(25, 79);
    page.print("abc");
    // "ab" ends row 25, which scrolls up to row 24; "c" starts the new row 25.
    std::string expected(23, '\n');
    expected += std::string(78, ' ') + "ab\nc\n";
    EXPECT_EQ(page.shownText(), expected);
}

TEST(TextPage, OverwritesInPlaceAndIgnoresPlacesOffThePage)
{
    TextPage page;
    page.print("12345");
    page.moveCursor(1, 2);
    page.print("\x82");
    // Row 0 and column 81 are off the page, so both moves are ignored and x lands at column 3,
    // after the overwritten 2.
    page.moveCursor(0, 1);
    page.moveCursor(1, 81);
    page.print("x");
    EXPECT_EQ(page.shownText(), "1\xC3\xA9x45\n");
    page.clear();
    EXPECT_EQ(page.shownText(), "");
}

} // namespace
} // namespace biorhythm
