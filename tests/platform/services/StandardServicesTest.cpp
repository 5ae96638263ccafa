/*
 * Runs the program's services against a scripted back end and reads the results from that same
 * object: the emulated screen, the console transcript and the restore counts. Key presses come
 * from a parsed script and the date from a fixed clock text, so those runs repeat exactly. Tests
 * that look for text or pixels on the screen select graphics first, because without it the output
 * goes to the console. Once the script is used up, a further wait for a key ends the run with
 * ProgramStop. The last two tests leave the services aside and check the date text alone.
 */
#include "platform/services/StandardServices.h"
#include "platform/headless/KeyScript.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "runtime/ProgramFailure.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

using testing::textAt;

TEST(StandardServices, GraphicsModeClearsOnlyWhenItWasNotSelected)
{
    ScriptedBackEnd backEnd;
    StandardServices services(backEnd, "", Clock("03-15-1987"));
    services.setGraphicsMode();
    EXPECT_TRUE(backEnd.graphicsOpen());
    EXPECT_EQ(services.screen().textColour(), 15);
    services.drawLine(0, 0, 1, 1, defaultDrawingColour, solidStyle);
    services.setTextColour(3);
    services.moveCursor(9, 9);
    services.setGraphicsMode();
    // The diagonal, text colour 3 and row 9 all outlive the second call; a fresh selection would
    // have put the text colour back to 15.
    EXPECT_EQ(services.screen().pixel(0, 0), 15);
    EXPECT_EQ(services.screen().pixel(1, 1), 15);
    EXPECT_EQ(services.screen().textColour(), 3);
    EXPECT_EQ(services.screen().cursorRow(), 9);
}

TEST(StandardServices, UnavailableGraphicsFailsAndTextGoesToTheStartModeConsole)
{
    ScriptedBackEnd backEnd({}, false);
    StandardServices services(backEnd, "", Clock("03-15-1987"));
    try {
        services.setGraphicsMode();
        ADD_FAILURE() << "graphics mode selected without a display";
    } catch (const ProgramFailure& failure) {
        EXPECT_EQ(failure.number(), 5);
    }
    EXPECT_FALSE(services.graphicsSelected());
    services.clearScreen();
    services.moveCursor(5, 10);
    services.printText("message");
    services.endLine();
    // No key is scripted, yet one counts as waiting while graphics is not selected, so a loop
    // polling for a key ends at once.
    EXPECT_TRUE(services.keyWaiting());
    services.endProgram();
    EXPECT_EQ(backEnd.console().transcript(), "[clear][at 5,10]message\n");
    EXPECT_EQ(backEnd.console().restoreCount(), 1);
    EXPECT_EQ(backEnd.restoreCount(), 0);
    // Nothing printed may leak into the emulated screen, which stays at colour 0 throughout.
    for (const std::uint8_t pixel : services.screen().colourNumbers()) {
        ASSERT_EQ(pixel, 0);
    }
}

TEST(StandardServices, PrintNumberAddsOneBlank)
{
    ScriptedBackEnd backEnd;
    StandardServices services(backEnd, "", Clock("03-15-1987"));
    services.setGraphicsMode();
    services.printNumber(1973);
    services.printNumber(-5);
    services.printText("|");
    // 1973 has a blank where a minus would stand, -5 has its minus there, and one blank follows
    // each number: 6 + 3 characters, then the bar that makes the last blank visible.
    EXPECT_EQ(textAt(services.screen(), 1, 1, 10), " 1973 -5 |");
}

TEST(StandardServices, KeysArriveInTheOrderTyped)
{
    ScriptedBackEnd backEnd(parseKeyScript("x<Up>"));
    StandardServices services(backEnd, "", Clock("03-15-1987"));
    services.setGraphicsMode();
    EXPECT_TRUE(services.keyWaiting());
    EXPECT_TRUE(services.keyWaiting()); // the key stays waiting
    EXPECT_EQ(services.readKey(), "x");
    // The explicit length keeps the leading zero byte, at which a plain literal would end as an
    // empty string.
    EXPECT_EQ(services.readKey(), std::string("\0H", 2));
    EXPECT_EQ(services.readKey(), "");
    EXPECT_FALSE(services.keyWaiting());
    // The script is used up and the program waits again: the run stops.
    EXPECT_THROW(services.keyWaiting(), ProgramStop);
}

// Where the script is used up, whether the program waits for a key or polls
// for one, the action at the script's end sees the screen as it stands, and
// the run stops after it should the action return.
TEST(StandardServices, TheActionAtTheScriptsEndSeesTheScreenThenTheRunStops)
{
    const struct {
        const char* name;
        void (*wait)(StandardServices&);
    } waits[] = {
        {"a line read", [](StandardServices& services) { (void)services.readLine(); }},
        {"a key polled for",
         [](StandardServices& services) {
             // The loop has no exit of its own: the first poll gives false and the next one
             // throws.
             while (!services.keyWaiting()) {
             }
         }},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.name);
        ScriptedBackEnd backEnd(parseKeyScript("y"));
        StandardServices services(backEnd, "", Clock("03-15-1987"));
        services.setGraphicsMode();
        EXPECT_EQ(services.readKey(), "y");
        services.printText("Chart NEW date (Y/N)?");
        std::string seen;
        // The action runs inside the wait below, while `seen` is still alive; had it not run,
        // `seen` would stay empty.
        backEnd.atScriptEnd([&seen](const EmulatedScreen& screen) { seen = textAt(screen, 1, 1, 21); });
        EXPECT_THROW(wait.wait(services), ProgramStop);
        EXPECT_EQ(seen, "Chart NEW date (Y/N)?");
    }
}

TEST(StandardServices, ClockCommandLineAndEnd)
{
    ScriptedBackEnd backEnd;
    StandardServices services(backEnd, "9 15 73", Clock("03-07-1991"));
    EXPECT_EQ(services.todayText(), "03-07-1991");
    EXPECT_EQ(services.commandLineText(), "9 15 73");
    services.setGraphicsMode();
    services.endProgram();
    // Ending twice must restore the display once only.
    services.endProgram();
    EXPECT_FALSE(backEnd.graphicsOpen());
    EXPECT_EQ(backEnd.restoreCount(), 1);
}

TEST(StandardServices, TodayFromTheLocalClockHasTenCharacters)
{
    // The date changes daily, so only its length and separators can be checked.
    const std::string today = Clock().todayText();
    ASSERT_EQ(today.size(), 10U);
    EXPECT_EQ(today[2], '-');
    EXPECT_EQ(today[5], '-');
    EXPECT_EQ(formatDateText(3, 7, 1991), "03-07-1991");
    EXPECT_EQ(formatDateText(12, 31, 999), "12-31-0999");
}

// The date text is put together without the C library's printer; it must
// be what "%02d-%02d-%04d" writes into 16 bytes for any three numbers.
TEST(StandardServices, DateTextIsWhatTheCLibraryWrites)
{
    // These values sit where the printed width or the sign changes; the smallest int is written as
    // a difference because 2147483648 does not fit an int.
    std::vector<int> numbers = {0,  1,   9,   10,   99,   100,   999,    1000,    9999,       10000,          -1,
                                -9, -10, -99, -100, -999, -1000, 123456, -123456, 2147483647, -2147483647 - 1};
    std::mt19937 random(1973);
    std::uniform_int_distribution<int> anyNumber(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Draws over the full range are nearly all long numbers, so this one adds short ones.
    std::uniform_int_distribution<int> nearNumber(-20000, 20000);
    for (int sample = 0; sample < 20; ++sample) {
        numbers.push_back(anyNumber(random));
        numbers.push_back(nearNumber(random));
    }
    for (const int month : numbers) {
        for (const int day : numbers) {
            for (const int year : numbers) {
                // Long results are cut to 15 characters and a terminator: 123456, 123456, 10000
                // gives "123456-123456-1".
                char library[16] = {};
                std::snprintf(library, sizeof library, "%02d-%02d-%04d", month, day, year);
                ASSERT_EQ(formatDateText(month, day, year), library) << month << ' ' << day << ' ' << year;
            }
        }
    }
}

} // namespace
} // namespace biorhythm
