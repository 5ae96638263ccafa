// Inputs no user means to give: each either gives a chart or brings the
// entry prompts back, and the run always ends.

#include "app/DriverFixture.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

using testing::textAt;

// Searched for anywhere on row 4, so finding it does not depend on the column it starts in.
const std::string question = "Chart NEW date (Y/N)?";

enum class Outcome {
    // A chart was drawn and the question waits on row 4.
    chart,
    // The entry screen waits for the birth date at row 12, column 60.
    entryPrompt,
    // The new-date screen waits for a chart date at row 16, column 60.
    newDatePrompt,
};

// Lets a failed EXPECT_EQ on two outcomes print their names instead of a bare value. It has to
// stand in the namespace of Outcome for the test library to find it.
std::ostream& operator<<(std::ostream& stream, Outcome outcome)
{
    switch (outcome) {
    case Outcome::chart:
        return stream << "chart";
    case Outcome::entryPrompt:
        return stream << "entry prompt";
    case Outcome::newDatePrompt:
        return stream << "new-date prompt";
    }
    return stream;
}

// Tells the screens apart by elimination, so the order of the tests matters: the question first,
// then the label at column 10, then whatever is left. The last two branches also check the cursor,
// so a call can record failures of its own before the caller compares the result.
Outcome outcomeOf(const EmulatedScreen& screen)
{
    if (textAt(screen, 4, 1, 80).find(question) != std::string::npos) {
        return Outcome::chart;
    }
    // Both date screens carry the label on row 12; only its start differs, column 10 here and
    // column 8 on the entry screen. The nine letters therefore end in column 18 or 16.
    if (textAt(screen, 12, 10, 18) == "BIRTHDATE") {
        EXPECT_EQ(screen.cursorRow(), 16);
        EXPECT_EQ(screen.cursorColumn(), 60);
        return Outcome::newDatePrompt;
    }
    // A screen that is none of the three ends up here and fails this check, although entryPrompt
    // is still returned.
    EXPECT_EQ(textAt(screen, 12, 8, 16), "BIRTHDATE");
    EXPECT_EQ(screen.cursorRow(), 12);
    EXPECT_EQ(screen.cursorColumn(), 60);
    return Outcome::entryPrompt;
}

class HostileInputTest : public testing::DriverTest {};

TEST_F(HostileInputTest, CommandLines)
{
    struct Case {
        std::string name;
        std::string commandLine;
        Outcome outcome;
    };
    // A hex escape takes in every hex digit after it, so "\xff15" would be one oversized code.
    // Splitting the literal after the escape keeps the byte and the digits 15 apart.
    const std::vector<Case> cases{
        {"10,000 digits", std::string(10'000, '7'), Outcome::entryPrompt},
        {"1E39", "1E39", Outcome::entryPrompt},
        {"a year of 1E39", "1-1-1E39", Outcome::entryPrompt},
        {"&HFFFF", "&HFFFF", Outcome::entryPrompt},
        {"255 minus signs", std::string(255, '-'), Outcome::entryPrompt},
        {"10,000 digits for the year", "9-15-" + std::string(10'000, '7'), Outcome::chart},
        {"bytes above 127 as separators",
         "9\xff"
         "15\x80"
         "73",
         Outcome::chart},
        {"bytes above 127 after the year", "9-15-73\xfe\xfd\xfc", Outcome::chart},
        {"bytes above 127 only", "\x80\x81\xfe\xff", Outcome::entryPrompt},
        {"control characters as separators",
         "9\x01"
         "15\x1b"
         "73",
         Outcome::chart},
        {"control characters only", "\x07\x08\x1b[2J\x7f", Outcome::entryPrompt},
    };
    for (const Case& c : cases) {
        // No keys are given, so the screen read back is the one the command line alone led to.
        const Run run = DriverTest::run(c.commandLine, "");
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(outcomeOf(run.screen()), c.outcome) << c.name;
    }
}

TEST_F(HostileInputTest, BioFiles)
{
    constexpr std::uintmax_t hundredMegabytes = 100u << 20;
    struct Case {
        std::string name;
        std::function<void()> makeBio;
        Outcome outcome;
    };
    // The returned function keeps its own copy of the text, since it runs later in the loop, when
    // the parameter is long gone. Binary mode writes line ends and the mark 0x1a as they stand.
    const auto writeText = [](const std::string& content) {
        return [content] { std::ofstream("bio", std::ios::binary) << content; };
    };
    // Texts with zero bytes inside are built with an explicit length, 18 for the first: from the
    // literal alone the string would end at its first zero byte.
    const std::vector<Case> cases{
        {"empty", writeText(""), Outcome::entryPrompt},
        {"a directory", [] { fs::create_directory("bio"); }, Outcome::entryPrompt},
        {"binary", writeText(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)), Outcome::entryPrompt},
        {"binary after a birth date", writeText(std::string("9-15-73\0\x01\xff\x80\x1a\r\n", 13)), Outcome::chart},
        // Sparse, so that making it costs nothing: only the first line is read.
        {"100 MB of zeros without a line end",
         [&] {
             // Resizing needs a file that exists, so an empty one is created and closed first.
             std::ofstream("bio", std::ios::binary).close();
             fs::resize_file("bio", hundredMegabytes);
         },
         Outcome::entryPrompt},
        {"a birth date and 100 MB more without a line end",
         [&] {
             // The unnamed stream closes at the end of this statement, so the seven characters are
             // in the file before it grows. The bytes added behind them read as zeros.
             std::ofstream("bio", std::ios::binary) << "9-15-73";
             fs::resize_file("bio", hundredMegabytes);
         },
         Outcome::chart},
        {"only the end-of-file mark", writeText("\x1a"), Outcome::entryPrompt},
        {"the end-of-file mark before a birth date",
         writeText("\x1a"
                   "9-15-73\r\n"),
         Outcome::entryPrompt},
        {"a symbolic link to /dev/zero", [] { fs::create_symlink("/dev/zero", "bio"); }, Outcome::entryPrompt},
        {"a dangling symbolic link", [] { fs::create_symlink("no-such-file", "bio"); }, Outcome::entryPrompt},
        // Nothing ever writes to it: reading it would wait for ever.
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("bio", 0600), 0); }, Outcome::entryPrompt},
    };
    for (const Case& c : cases) {
        // Each case makes "bio" anew, and a directory, link or FIFO left by the one before would
        // get in the way. Removing a symbolic link takes away the link and leaves its target, here
        // /dev/zero, alone.
        fs::remove_all("bio");
        c.makeBio();
        const Run run = DriverTest::run("", "");
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(outcomeOf(run.screen()), c.outcome) << c.name;
    }
}

TEST_F(HostileInputTest, AnUnreadableBioLeadsToTheEntryScreen)
{
    constexpr uid_t nobody = 65534;
    // These two statuses mean that the test cannot be made here. They differ from 0 and 1, with
    // which the child reports the result itself.
    constexpr int cannotGiveUpRoot = 3;
    constexpr int stillReadable = 4;
    std::ofstream("bio", std::ios::binary) << "9-15-73\r\n";
    // The owner loses read permission too, so the file is also unreadable when the tests run as an
    // ordinary user.
    fs::permissions("bio", fs::perms::none);
    // Root reads a file whatever its permissions say, so the run takes place
    // in a child process that has given root up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status alone, because a check failing in it would be
    // recorded in its own copy of the test state. It leaves by _exit, which runs no destructors or
    // exit handlers, so it does not clean up what the parent still uses.
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. A process that is not root skips both calls.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(cannotGiveUpRoot);
        }
        // access() judges by the real user, which setuid() called by root changes along with the
        // effective one.
        if (::access("bio", R_OK) == 0) {
            ::_exit(stillReadable);
        }
        const Run run = DriverTest::run("", "");
        const EmulatedScreen& screen = run.screen();
        const bool entryPrompt = textAt(screen, 12, 8, 16) == "BIRTHDATE" && screen.cursorRow() == 12
                                 && screen.cursorColumn() == 60 && run.status == 0;
        ::_exit(entryPrompt ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so a crash fails here and is not mistaken for
    // a skip.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == cannotGiveUpRoot || WEXITSTATUS(status) == stillReadable) {
        GTEST_SKIP() << "no user here for whom a file without read permission is unreadable";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the entry screen does not wait for the birth date";
}

TEST_F(HostileInputTest, LongTypedDates)
{
    struct Case {
        std::string name;
        std::string keys;
        Outcome outcome;
    };
    // Nine characters, so the first case adds 255 - 9 = 246 blanks to reach exactly 255.
    const std::string chartDate = "3-15-1987";
    const std::vector<Case> cases{
        {"a chart date filled to 255 characters with blanks",
         "9-15-73\\r" + chartDate + std::string(255 - chartDate.size(), ' ') + "\\r", Outcome::chart},
        // Past 255 characters keys are not taken; the line is still used.
        {"a chart date of 600 characters", "9-15-73\\r" + chartDate + std::string(600, 'x') + "\\r", Outcome::chart},
        {"a birth date of 255 digits", std::string(255, '9') + "\\r\\r", Outcome::entryPrompt},
        {"a birth date of 255 separators", std::string(255, '/') + "\\r\\r", Outcome::entryPrompt},
        {"a chart date typed on the new-date screen of 255 digits", "y" + std::string(255, '1') + "\\r",
         Outcome::newDatePrompt},
    };
    for (const Case& c : cases) {
        // Keys that start with y answer the question below a chart, so that run needs a birth date
        // on its command line. The other cases type the birth date themselves and must start from
        // the entry screen.
        const bool fromEntryScreen = c.keys[0] != 'y';
        const Run run = DriverTest::run(fromEntryScreen ? "" : "9-15-73", c.keys);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(outcomeOf(run.screen()), c.outcome) << c.name;
        // From September 15, 1973 to March 15, 1987 is 4929 days: 13 years with 3 leap days make
        // 4748, and 181 more follow. The count shows that the overlong line was still read as the
        // intended date.
        if (c.outcome == Outcome::chart) {
            EXPECT_EQ(textAt(run.screen(), 3, 24, 49), "You have lived  4929  days") << c.name;
        }
    }
}

TEST_F(HostileInputTest, AThousandNewChartsWithGoodAndUnusableDatesInTurn)
{
    // A good date charts; an unusable one brings the new-date screen back,
    // where a good one charts once more.
    std::string keys;
    // Each round draws two charts, one from each line below, so 500 rounds make the thousand.
    for (int round = 0; round < 500; ++round) {
        keys += "y3-15-1987\\r";
        // The date after the refused one has no y before it, because the new-date screen is
        // already waiting.
        keys += "y2-30-1987\\r3-15-1987\\r";
    }
    const Run run = DriverTest::run("9-15-73", keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(outcomeOf(run.screen()), Outcome::chart);
    EXPECT_EQ(textAt(run.screen(), 3, 24, 49), "You have lived  4929  days");
    // However many charts are drawn, the restore is counted once for the whole run.
    EXPECT_EQ(run.backEnd->restoreCount(), 1);

    // One refusal for each round: the good dates add none, and none of the refused ones is lost.
    EXPECT_EQ(run.refusals.size(), 500u);

    // One more unusable date after all that still finds the new-date prompt.
    const Run unusableLast = DriverTest::run("9-15-73", keys + "y2-30-1987\\r");
    EXPECT_EQ(outcomeOf(unusableLast.screen()), Outcome::newDatePrompt);
}

} // namespace
} // namespace biorhythm
