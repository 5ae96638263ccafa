/*
 * Plays whole program runs from scripted keys and checks the screen, cursor, status and refusals
 * they leave behind. A script that runs out ends the run at the wait it had reached, with the
 * screen still standing, so the length of a script selects the moment under test. Two helpers tell
 * the entry screen from the question under a chart, and most expectations build on them. The
 * refused dates share one parameterised test, fed by three tables according to where the program
 * was when it met the date.
 */
#include "app/DriverFixture.h"
#include "app/ProgramScreens.h"
#include "support/ScratchDirectory.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace biorhythm {

// GoogleTest finds this printer through the namespace of its argument, so it has to stand in
// biorhythm itself; inside the unnamed namespace below, the lookup would miss it.
void PrintTo(const DateRefusal& refusal, std::ostream* stream)
{
    *stream << (refusal.role == DateRole::birth ? "birth" : "chart") << " \"" << refusal.text
            << "\": " << refusal.reason;
}

namespace {

using testing::cellColour;
using testing::DriverTest;
using testing::textAt;

// These 21 characters fill columns 28 to 48 exactly, the range that the tests read back; a change
// of wording has to move those columns too.
const std::string question = "Chart NEW date (Y/N)?";
const std::string banner = "B i o r h y t h m s";

// The column matters: the new-date screen also shows "BIRTHDATE" and the banner, but starts the
// word at column 10 instead of 8, so it does not pass for the entry screen.
bool showsEntryScreen(const EmulatedScreen& screen)
{
    return textAt(screen, 12, 8, 16) == "BIRTHDATE" && textAt(screen, 4, 1, 19) == banner;
}

// Reads what can be seen, so the answer is also false while the question stands in black on black.
bool showsQuestion(const EmulatedScreen& screen)
{
    return textAt(screen, 4, 28, 48) == question;
}

TEST_F(DriverTest, EntryScreenTextsRowsAndColours)
{
    // The script ends right after the birth date is entered, which leaves the program waiting at
    // the chart date with both prompts on the screen.
    const Run run = DriverTest::run("", "9-15-73\\r");
    const EmulatedScreen& screen = run.screen();
    for (int row = 4; row <= 6; ++row) {
        EXPECT_EQ(textAt(screen, row, 1, 19), banner);
        EXPECT_EQ(cellColour(screen, row, 1), row + 5); // 9, 10, 11
    }
    // The dotted line has a pixel of colour 13 at x = 5, 21, 37 and so on, every 16 pixels; the
    // other pixels of the row must be black.
    for (int x = 0; x < EmulatedScreen::width; ++x) {
        EXPECT_EQ(screen.pixel(x, 95), (x - 5) % 16 == 0 && x >= 5 ? 13 : 0) << x;
    }
    EXPECT_EQ(textAt(screen, 12, 8, 49), birthDateExample);
    EXPECT_EQ(cellColour(screen, 12, 8), 14);
    EXPECT_EQ(textAt(screen, 12, 60, 66), "9-15-73");
    EXPECT_EQ(textAt(screen, 16, 8, 53), chartDatePrompt);
    EXPECT_EQ(cellColour(screen, 16, 8), 14);
    // Waiting for the chart date: the cursor cell stands at row 16, column 60.
    EXPECT_EQ(cellColour(screen, 16, 60), 14);
    // A first pattern byte of 0xFF means that the cell's first row is lit across its whole width,
    // as a block cursor leaves it.
    EXPECT_EQ(testing::cellPattern(screen, 16, 60)[0], 0xFF);
    EXPECT_EQ(run.status, 0);
}

TEST_F(DriverTest, BirthDateSources)
{
    struct Case {
        std::string name;
        std::string commandLine;
        std::optional<std::string> bio;
        bool charted;
    };
    // Only the first line of "bio" counts: text after it is ignored, and an empty first line is
    // not made good by a date on the second. The byte-order mark is a literal of its own because a
    // hexadecimal escape takes in every hexadecimal digit that follows, so the 9 of the date would
    // become part of it.
    const std::vector<Case> cases{
        {"command line", "9-15-73", std::nullopt, true},
        {"command line with blanks inside", "9 15 73", "1-1-50\r\n", true},
        {"blanks-only command line reads bio", "", "9-15-73\r\n", true},
        {"bio with a Linux line end", "", "9-15-73\nrest\n", true},
        // clang-format off
        {"bio from a Windows editor, in UTF-8", "", "\xEF\xBB\xBF" "9\u00B015\u00B073\r\n", true},
        // clang-format on
        {"bio of a byte-order mark alone", "", "\xEF\xBB\xBF", false},
        {"empty bio", "", "", false},
        {"bio whose first line is empty", "", "\r\n9-15-73\r\n", false},
        {"no bio", "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        placeBio(c.bio);
        const Run run = DriverTest::run(c.commandLine, "");
        // No keys are given, so a run can chart only from the command line or "bio". Checking both
        // screens makes sure that a run without a chart really reached the entry screen.
        EXPECT_EQ(showsQuestion(run.screen()), c.charted) << c.name;
        EXPECT_EQ(showsEntryScreen(run.screen()), !c.charted) << c.name;
    }
}

// The window's remembered birth date stands in for "bio" only where the
// current directory has none (or none that can be read), and never for a
// command line.
TEST_F(DriverTest, TheFallbackFileIsReadOnlyWhereNoBioIs)
{
    const ScratchDirectory elsewhere;
    const std::filesystem::path remembered = elsewhere / "remembered";
    const std::filesystem::path pipe = elsewhere / "pipe";
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A program that simply opened the fallback would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string commandLine;
        std::optional<std::string> bio;
        std::optional<std::string> fallback;
        std::string fallbackPath;
        std::string birthText;
    };
    // An empty birthText stands for a run that must end on the entry screen. The empty "bio" is
    // such a case: the file exists, so the fallback is not consulted although it holds a usable
    // date.
    const std::vector<Case> cases{
        {"no bio: the fallback", "", std::nullopt, "1-2-1950\n", remembered.string(), "1-2-1950"},
        {"bio first", "", "9-15-73\r\n", "1-2-1950\n", remembered.string(), "9-15-73"},
        {"an empty bio is still bio", "", "", "1-2-1950\n", remembered.string(), ""},
        {"the command line first", "3-4-1960", std::nullopt, "1-2-1950\n", remembered.string(), "3-4-1960"},
        {"no fallback file", "", std::nullopt, std::nullopt, remembered.string(), ""},
        {"a fallback that is a FIFO", "", std::nullopt, std::nullopt, pipe.string(), ""},
        {"no fallback named", "", std::nullopt, "1-2-1950\n", "", ""},
    };
    for (const Case& c : cases) {
        placeBio(c.bio);
        // Removed before each case, since the file of the case before would otherwise still be
        // there for the one that needs a missing fallback.
        std::filesystem::remove(remembered);
        if (c.fallback) {
            std::ofstream(remembered, std::ios::binary) << *c.fallback;
        }
        const Run run = DriverTest::run(c.commandLine, "", "03-15-1987", true, c.fallbackPath);
        EXPECT_EQ(showsQuestion(run.screen()), !c.birthText.empty()) << c.name;
        EXPECT_EQ(showsEntryScreen(run.screen()), c.birthText.empty()) << c.name;
        // A chart alone does not show which source was used. The expected date is therefore
        // charted again from the command line, without "bio" or fallback, and the two pictures
        // must agree in every colour number.
        if (!c.birthText.empty()) {
            placeBio(std::nullopt);
            EXPECT_EQ(run.screen().colourNumbers(), DriverTest::run(c.birthText, "").screen().colourNumbers())
                << c.name << ": not the chart of " << c.birthText;
        }
    }
}

TEST_F(DriverTest, QuestionStandsUnderTheTitleWithArrowsWhileNoKeyWaits)
{
    const Run run = DriverTest::run("9-15-73", "");
    const EmulatedScreen& screen = run.screen();
    EXPECT_EQ(textAt(screen, 4, 28, 48), question);
    EXPECT_EQ(cellColour(screen, 4, 28), 14);
    // In the PC character set 0x1A is the arrow to the right and 0x1B the arrow to the left, so
    // both point at the question, each with one blank between.
    EXPECT_EQ(textAt(screen, 4, 26, 26), "\x1a");
    EXPECT_EQ(textAt(screen, 4, 50, 50), "\x1b");
    EXPECT_EQ(textAt(screen, 4, 27, 27), " ");
    EXPECT_EQ(textAt(screen, 4, 49, 49), " ");
}

TEST_F(DriverTest, AKeyTypedDuringTheChartAnswersBeforeAnyArrowIsDrawn)
{
    // Headless, the screen stays as the program left it, so what "n" found
    // is still there: the question, and no arrows beside it.
    const Run run = DriverTest::run("9-15-73", "n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(textAt(run.screen(), 4, 28, 48), question);
    EXPECT_EQ(textAt(run.screen(), 4, 26, 26), " ");
    EXPECT_EQ(textAt(run.screen(), 4, 50, 50), " ");
}

TEST_F(DriverTest, WrongKeysCountTheQuestionsColourUp)
{
    struct Case {
        std::string keys;
        int colour;
    };
    // The chart leaves the counter at 0 and each wrong key adds one, while the colour shown
    // repeats after 16: 15 keys give 15, 16 give 0 and 17 give 1. A key name in angle brackets is
    // a single key, so "x<F1>z" counts as three.
    const std::vector<Case> cases{
        {"x", 1},
        {"<Left>", 1},
        {"x<F1>z", 3},
        {std::string(15, 'q'), 15},
        {std::string(16, 'q'), 0},
        {std::string(17, 'q'), 1},
    };
    for (const Case& c : cases) {
        const Run run = DriverTest::run("9-15-73", c.keys);
        if (c.colour == 0) {
            // Black on black: the question is there but cannot be seen.
            EXPECT_EQ(textAt(run.screen(), 4, 28, 48), std::string(21, ' ')) << c.keys;
        } else {
            EXPECT_EQ(textAt(run.screen(), 4, 28, 48), question) << c.keys;
            EXPECT_EQ(cellColour(run.screen(), 4, 28), c.colour) << c.keys;
        }
    }
}

TEST_F(DriverTest, NoEndsTheProgramAndGivesTheDisplayBack)
{
    // The last answer has a wrong key before the "N", which must not keep the program from ending.
    // The display has to be given back exactly once on each of these ways out.
    for (const std::string answer : {"n", "N", "xN"}) {
        const Run run = DriverTest::run("9-15-73", answer);
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(run.backEnd->graphicsOpen()) << answer;
        EXPECT_EQ(run.backEnd->restoreCount(), 1) << answer;
    }
}

TEST_F(DriverTest, NewDateScreenKeepsTheBirthText)
{
    // The birth date is written with blanks so that the check on row 12 shows the text kept as it
    // was given, not rebuilt from the date read.
    const Run run = DriverTest::run("9 15 73", "y");
    const EmulatedScreen& screen = run.screen();
    EXPECT_EQ(textAt(screen, 4, 1, 19), banner);
    EXPECT_EQ(cellColour(screen, 4, 1), 9);
    EXPECT_EQ(textAt(screen, 12, 10, 18), "BIRTHDATE");
    EXPECT_EQ(textAt(screen, 12, 60, 66), "9 15 73");
    EXPECT_EQ(textAt(screen, 16, 10, 55), chartDatePrompt);
    EXPECT_EQ(textAt(screen, 1, 1, 80), std::string(80, ' ')); // the chart is gone
    EXPECT_EQ(cellColour(screen, 16, 60), 14);
}

TEST_F(DriverTest, ALaterChartCountsFromTheKeptBirthDate)
{
    // The clock stands at 2001, so the first chart counts to that day. The 4929 days can only come
    // from the typed 3-15-1987 together with the birth date kept from the command line.
    const Run run = DriverTest::run("9-15-73", "y3-15-1987\\r", "07-04-2001");
    EXPECT_EQ(textAt(run.screen(), 3, 24, 49), "You have lived  4929  days");
    EXPECT_TRUE(showsQuestion(run.screen()));
}

TEST_F(DriverTest, AFailureBringsThePromptsBackOverTheCurrentScreen)
{
    // "98" cannot be scanned; the prompts are printed again in place.
    const Run run = DriverTest::run("", "98\\r\\r");
    const EmulatedScreen& screen = run.screen();
    EXPECT_TRUE(showsEntryScreen(screen));
    EXPECT_EQ(screen.cursorRow(), 12);
    EXPECT_EQ(screen.cursorColumn(), 60);
    // Not cleared: what was typed before is still there beside the cursor.
    EXPECT_EQ(textAt(screen, 12, 61, 61), "8");
    EXPECT_EQ(cellColour(screen, 12, 60), 14);
}

TEST_F(DriverTest, TypingAgainOverAnEarlierEntryKeepsItsOtherCharacters)
{
    // "9" alone is refused; "a" typed over it leaves ",15,73" standing, the
    // cursor having passed over the comma without wiping it.
    const Run run = DriverTest::run("", "9,15,73\\r\\ra\\r");
    // The cursor on row 16 shows that "a" was accepted as an entry for now: the program has moved
    // on to the chart date and refuses nothing yet.
    EXPECT_EQ(textAt(run.screen(), 12, 60, 66), "a,15,73");
    EXPECT_EQ(run.screen().cursorRow(), 16);
}

TEST_F(DriverTest, AnUnusableTypedDateBringsThePromptsBack)
{
    // The four fail for different reasons: a day past the month's end, a month 13, a year too
    // early and a year too late. The third reads as year -1850, to which 1900 is added, giving 50,
    // and a chart year must be at least 100.
    for (const std::string chartDate : {"2-30-1987", "13-1-1987", "3-15--1850", "1-1-10000"}) {
        const Run run = DriverTest::run("", "9-15-73\\r" + chartDate + "\\r");
        EXPECT_TRUE(showsEntryScreen(run.screen())) << chartDate;
        EXPECT_FALSE(showsQuestion(run.screen())) << chartDate;
        EXPECT_EQ(run.screen().cursorRow(), 12) << chartDate;
        EXPECT_EQ(run.screen().cursorColumn(), 60) << chartDate;
    }
}

TEST_F(DriverTest, AnUnusableBirthDateFromOutsideLeadsToTheEntryScreen)
{
    struct Case {
        std::string name;
        std::string commandLine;
        std::optional<std::string> bio;
        std::string keys;
    };
    const std::vector<Case> cases{
        {"command line 9", "9", std::nullopt, ""},
        {"bio holding 9", "", "9\r\n", ""},
    };
    for (const Case& c : cases) {
        placeBio(c.bio);
        const Run run = DriverTest::run(c.commandLine, c.keys);
        const EmulatedScreen& screen = run.screen();
        EXPECT_TRUE(showsEntryScreen(screen)) << c.name;
        EXPECT_EQ(cellColour(screen, 4, 1), 9) << c.name;
        EXPECT_EQ(cellColour(screen, 6, 1), 11) << c.name;
        // An empty top row tells this screen from the prompts printed again in place: a date from
        // outside is refused before any entry screen exists, so one is drawn from the start.
        EXPECT_EQ(textAt(screen, 1, 1, 80), std::string(80, ' ')) << c.name;
        EXPECT_EQ(screen.cursorRow(), 12) << c.name;
        EXPECT_EQ(screen.cursorColumn(), 60) << c.name;
    }
}

// The screen a refused date leaves waiting for the next one.
enum class AsksFor {
    // The entry screen, cleared, for the birth date.
    clearedEntryScreen,
    // The entry prompts printed again in place, for the birth date.
    entryPromptsInPlace,
    // The new-date screen with the birth date kept, for a chart date.
    newDate,
    // Nothing: a chart after all.
    nothing,
};

// One run and what it must leave. The keys are in key script notation, where Enter is a backslash
// and an r, while "bio" holds real line ends. The refusals are compared in order and in full, so
// an additional one fails the case as well.
struct RefusalCase {
    const char* name;
    std::string commandLine;
    std::optional<std::string> bio;
    std::string keys;
    std::vector<DateRefusal> refusals;
    AsksFor then;
    // The birth text the new-date screen keeps.
    std::string keptBirthText;
};

// Gives a failing case its name in the test output in place of a dump of the structure.
void PrintTo(const RefusalCase& refusalCase, std::ostream* stream)
{
    *stream << refusalCase.name;
}

class RefusedDates : public DriverTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedDates, EachIsToldWithItsReasonAndTheRightScreenAsksAgain)
{
    const RefusalCase& refusalCase = GetParam();
    placeBio(refusalCase.bio);
    const Run run = DriverTest::run(refusalCase.commandLine, refusalCase.keys);
    const EmulatedScreen& screen = run.screen();
    // Even after several refusals the status stays 0, as a refused date is answered by asking
    // again and does not end the run.
    EXPECT_EQ(run.refusals, refusalCase.refusals);
    EXPECT_EQ(run.status, 0);
    switch (refusalCase.then) {
    case AsksFor::clearedEntryScreen:
        EXPECT_TRUE(showsEntryScreen(screen));
        EXPECT_EQ(textAt(screen, 1, 1, 80), std::string(80, ' '));
        EXPECT_EQ(screen.cursorRow(), 12);
        EXPECT_EQ(screen.cursorColumn(), 60);
        break;
    // The top row is left unchecked here because these prompts are printed without clearing, so
    // the screen may still hold earlier text.
    case AsksFor::entryPromptsInPlace:
        EXPECT_TRUE(showsEntryScreen(screen));
        EXPECT_EQ(screen.cursorRow(), 12);
        EXPECT_EQ(screen.cursorColumn(), 60);
        break;
    case AsksFor::newDate:
        // Cleared, the banner in its start colours, the birth text kept,
        // and the cursor on an empty chart date.
        EXPECT_EQ(textAt(screen, 1, 1, 80), std::string(80, ' '));
        EXPECT_EQ(textAt(screen, 4, 1, 19), banner);
        EXPECT_EQ(cellColour(screen, 4, 1), 9);
        EXPECT_EQ(cellColour(screen, 6, 1), 11);
        EXPECT_EQ(textAt(screen, 12, 10, 18), "BIRTHDATE");
        // Columns 60 to 80 are 21 cells, so the seven characters of "9-15-73" are followed by 14
        // blanks and leftovers of a longer entry would show. A kept text must not exceed 21
        // characters, or the unsigned subtraction would wrap around.
        EXPECT_EQ(textAt(screen, 12, 60, 80),
                  refusalCase.keptBirthText + std::string(21 - refusalCase.keptBirthText.size(), ' '));
        EXPECT_EQ(textAt(screen, 16, 10, 55), chartDatePrompt);
        // Starts at column 61 because the cursor block occupies column 60.
        EXPECT_EQ(textAt(screen, 16, 61, 80), std::string(20, ' '));
        EXPECT_EQ(screen.cursorRow(), 16);
        EXPECT_EQ(screen.cursorColumn(), 60);
        break;
    case AsksFor::nothing:
        EXPECT_TRUE(showsQuestion(screen));
        break;
    }
}

constexpr DateRole birth = DateRole::birth;
constexpr DateRole chart = DateRole::chart;
const char* const tooFewFields = "it does not hold a month, a day and a year";

// clang-format off
INSTANTIATE_TEST_SUITE_P(OnTheNewDateScreen, RefusedDates, ::testing::Values(
    RefusalCase{"birth date from the command line", "9-15-73", std::nullopt, "y2 30 1987\\r",
                {{chart, "2 30 1987", "February 1987 has 28 days"}}, AsksFor::newDate, "9-15-73"},
    RefusalCase{"birth date from bio", "", "9 15 73\r\n", "y13-45-73\\r",
                {{chart, "13-45-73", "there is no month 13"}}, AsksFor::newDate, "9 15 73"},
    RefusalCase{"birth date typed", "", std::nullopt, "9-15-73\\r\\ry9-15-73.5\\r",
                {{chart, "9-15-73.5", "the year is not a whole number"}}, AsksFor::newDate, "9-15-73"},
    RefusalCase{"too short", "9-15-73", std::nullopt, "y9\\r",
                {{chart, "9", tooFewFields}}, AsksFor::newDate, "9-15-73"},
    RefusalCase{"twice in a row", "9-15-73", std::nullopt, "y1-0-1987\\r1-1-12000\\r",
                {{chart, "1-0-1987", "there is no day 0"}, {chart, "1-1-12000", "year 12000 is beyond 9999"}},
                AsksFor::newDate, "9-15-73"},
    RefusalCase{"then a date that charts", "9-15-73", std::nullopt, "y2-29-1900\\r3-15-1987\\r",
                {{chart, "2-29-1900", "February 1900 has 28 days"}}, AsksFor::nothing, ""},
    RefusalCase{"after a later chart", "9-15-73", std::nullopt, "y3-16-1987\\ry3-15--1850\\r",
                {{chart, "3-15--1850", "year 50 is before 100"}}, AsksFor::newDate, "9-15-73"}));

// Nothing has been charted from these birth dates yet, so a refusal of either date asks for both
// again. A birth year may go down to 1, lower than a chart year: -3100 plus 1900 gives -1200,
// which is still too early. In the last case the second pair of dates is refused for its chart
// date, after the first pair failed on its birth date.
INSTANTIATE_TEST_SUITE_P(OnTheEntryScreen, RefusedDates, ::testing::Values(
    RefusalCase{"birth date too short", "", std::nullopt, "98\\r\\r",
                {{birth, "98", tooFewFields}}, AsksFor::entryPromptsInPlace, ""},
    RefusalCase{"chart date", "", std::nullopt, "9-15-73\\r2-30-1987\\r",
                {{chart, "2-30-1987", "February 1987 has 28 days"}}, AsksFor::entryPromptsInPlace, ""},
    RefusalCase{"birth year before 1", "", std::nullopt, "1-1--3100\\r\\r",
                {{birth, "1-1--3100", "year -1200 is before 1"}}, AsksFor::entryPromptsInPlace, ""},
    RefusalCase{"one after another", "", std::nullopt, "9\\r\\r9-15-73\\r4-31-1987\\r",
                {{birth, "9", tooFewFields}, {chart, "4-31-1987", "April 1987 has 30 days"}},
                AsksFor::entryPromptsInPlace, ""}));

// No keys are typed, so each refusal comes from the command line or "bio" alone. 1E39 lies above
// the largest single precision number, about 3.4E38, and is refused as a number before any
// calendar limit applies. The last case is the counterpart that must report nothing.
INSTANTIATE_TEST_SUITE_P(FromOutside, RefusedDates, ::testing::Values(
    RefusalCase{"command line", "13-45-73", std::nullopt, "",
                {{birth, "13-45-73", "there is no month 13"}}, AsksFor::clearedEntryScreen, ""},
    RefusalCase{"bio", "", "2-30-73\r\n", "",
                {{birth, "2-30-73", "February 1973 has 28 days"}}, AsksFor::clearedEntryScreen, ""},
    RefusalCase{"a year beyond single precision", "1-1-1E39", std::nullopt, "",
                {{birth, "1-1-1E39", "the year is too large a number"}}, AsksFor::clearedEntryScreen, ""},
    RefusalCase{"nothing refused", "9-15-73", std::nullopt, "", {}, AsksFor::nothing, ""}));
// clang-format on

TEST_F(DriverTest, TheEntryScreenAfterAFailureChartsWhatIsTypedThere)
{
    // The refused "9" is not tried again: the keys supply both dates, and the chart counts from
    // the typed birth date.
    const Run run = DriverTest::run("9", "9-15-73\\r3-15-1987\\r");
    EXPECT_TRUE(showsQuestion(run.screen()));
    EXPECT_EQ(textAt(run.screen(), 3, 24, 49), "You have lived  4929  days");
}

TEST_F(DriverTest, TheColourCountersOverflowGoesToTheFailureTrap)
{
    // 32,768 wrong keys take the 16-bit counter past 32767.
    const Run run = DriverTest::run("9-15-73", std::string(40'000, 'x'));
    EXPECT_TRUE(showsEntryScreen(run.screen()));
}

TEST_F(DriverTest, DisplayFailureScreenInTheStartMode)
{
    // The date is spelled out only to reach the argument after it, which makes graphics
    // unavailable. The script has no key to answer the message, and the status is still 1, not the
    // 0 of a run whose keys ran out at a prompt.
    const Run run = DriverTest::run("9-15-73", "", "03-15-1987", false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.backEnd->console().transcript(),
              "[clear][at 5,10]This program requires an EGA graphics card with 256k to run.\n\n\n"
              "Press any key to continue....\n");
    EXPECT_EQ(run.backEnd->console().restoreCount(), 1);
}

} // namespace
} // namespace biorhythm
