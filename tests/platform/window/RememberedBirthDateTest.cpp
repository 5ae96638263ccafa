/*
 * Checks the keeping of one birth date in a file: how its path is chosen, what repeated toggles do
 * to it, which requests throw, and what the user is then told. The file itself is the only state
 * between calls, so toggleRememberedBirthDate keeps or forgets by comparing its text with what
 * earlier calls left, and the order of the calls in a test matters. The tests look at the bytes
 * and at the names in the folder as well as at the results, so that a stray file shows up too.
 */
#include "platform/window/RememberedBirthDate.h"

#include "platform/files/BaseDirectories.h"
#include "platform/files/TextFile.h"
#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace biorhythm {
namespace {

TEST(RememberedBirthDatePath, FollowsXdgConfigHomeElseTheHomeDirectory)
{
    struct Case {
        const char* configHome;
        const char* home;
        std::optional<std::string> expected;
    };
    // A relative "config" is passed over in favour of the home directory. With an empty first
    // value and a null second there is no folder at all, and that absence comes through as
    // nullopt, not as an empty path.
    const Case cases[] = {
        {"/etc/xdg-user", "/home/ada", "/etc/xdg-user/biorhythm/bio"},
        {nullptr, "/home/ada", "/home/ada/.config/biorhythm/bio"},
        {"config", "/home/ada", "/home/ada/.config/biorhythm/bio"},
        {"", nullptr, std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(rememberedBirthDatePath(programConfigFolder(testCase.configHome, testCase.home)), testCase.expected);
    }
}

// Reads through the program's own TextFile, so the check covers the way back from UTF-8 to one
// byte a character, which contentOf does not.
std::string firstLineAsTheProgramReadsIt(const std::filesystem::path& path)
{
    TextFile file;
    file.open(path.string());
    return file.readLine();
}

// Ctrl+B, Ctrl+B: kept, then forgotten; another date in between replaces
// the first.
TEST(RememberedBirthDate, KeepsWhatTheProgramReadsBackAndForgetsItTheSecondTime)
{
    const ScratchDirectory directory;
    const std::filesystem::path path = directory / "config/biorhythm/bio";
    // Code 248 is the degree sign: the file holds it as UTF-8.
    const std::string degrees = "9\xF8"
                                "15\xF8"
                                "73";
    EXPECT_EQ(toggleRememberedBirthDate(path, degrees), BirthDateChange::kept);
    EXPECT_EQ(contentOf(path), "9\u00B015\u00B073\n");
    EXPECT_EQ(firstLineAsTheProgramReadsIt(path), degrees);
    // A date other than the one in the file counts as a new date to keep, so this is not the
    // second press that forgets.
    EXPECT_EQ(toggleRememberedBirthDate(path, "1-2-1950"), BirthDateChange::kept);
    EXPECT_EQ(contentOf(path), "1-2-1950\n");
    EXPECT_EQ(toggleRememberedBirthDate(path, "1-2-1950"), BirthDateChange::forgotten);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The folder outlives the file; only its contents are checked here.
    EXPECT_EQ(namesIn(path.parent_path()), std::set<std::string>{}) << "nothing left beside it";
    EXPECT_EQ(toggleRememberedBirthDate(path, "1-2-1950"), BirthDateChange::kept);

    // A file a person wrote, with a line after it, counts as the same date.
    std::ofstream(path, std::ios::binary) << "1-2-1950\r\nwritten by hand\r\n";
    // The comparison looks at the first line without its line end, so neither the CR LF nor the
    // second line turns this into a new date.
    EXPECT_EQ(toggleRememberedBirthDate(path, "1-2-1950"), BirthDateChange::forgotten);
}

TEST(RememberedBirthDate, WhatCannotBeKeptIsRefusedAndTheFileLeftAsItWas)
{
    const ScratchDirectory directory;
    const std::filesystem::path path = directory / "bio";
    // The date already there differs from each text tried below, so a text wrongly accepted would
    // show as changed content at the end.
    std::ofstream(path, std::ios::binary) << "1-2-1950\n";
    const std::filesystem::path pipe = directory / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path folder = directory / "folder";
    std::filesystem::create_directory(folder);
    // The reason is a fragment to be found in the exception's message, not the whole of it.
    struct Case {
        const char* what;
        std::filesystem::path path;
        std::string text;
        const char* reason;
    };
    // The last three cases use the good path, so only the text can be the ground for refusal. The
    // too long text has 7 + 260 = 267 characters, over the limit of 255.
    const Case cases[] = {
        {"a FIFO, which would block", pipe, "9-15-73", "is not a regular file"},
        {"a directory", folder, "9-15-73", "is not a regular file"},
        {"a line end inside", path, "9-15\r73", "line end"},
        {"code 26 inside", path,
         "9-15\x1a"
         "73",
         "line end"},
        {"longer than a line of bio", path, "9-15-73" + std::string(260, ' '), "longer than the 255 characters"},
    };
    for (const Case& testCase : cases) {
        try {
            toggleRememberedBirthDate(testCase.path, testCase.text);
            ADD_FAILURE() << testCase.what << " was kept";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.reason), std::string::npos)
                << testCase.what << ": " << error.what();
        }
    }
    // Checked once after all the cases: a single one that wrote, or left a temporary file, is
    // enough to fail here.
    EXPECT_EQ(contentOf(path), "1-2-1950\n");
    EXPECT_EQ(namesIn(directory.path()), (std::set<std::string>{"bio", "folder", "pipe"}));
}

// What the user is told: the title (in full screen, the band) and the line
// on standard error, for each way a press of Ctrl+B can go.
TEST(RememberedBirthDate, EachPressOfTheKeyIsToldInPlainWords)
{
    const ScratchDirectory directory;
    const std::filesystem::path path = directory / "biorhythm/bio";
    const std::string shownPath = path.string();
    std::filesystem::create_directory(directory / "blocked");
    ASSERT_EQ(::mkfifo((directory / "blocked/bio").c_str(), 0600), 0);
    struct Case {
        const char* what;
        // No value stands for a start where no folder could be found; in the next field it stands
        // for no chart drawn yet.
        std::optional<std::filesystem::path> path;
        std::optional<std::string> chart;
        BirthDateReport expected;
    };
    // The order matters: "kept" creates the file and "forgotten" finds the same date in it. The
    // first case has no chart and must leave no file, or the second would not come out as kept. In
    // the FIFO case the escape byte of the chart's text has to appear as the two characters \e, so
    // that it cannot act on the terminal.
    const Case cases[] = {
        {"no chart yet", path, std::nullopt, {"", "Ctrl+B keeps the birth date of a chart: there is none yet"}},
        {"kept",
         path,
         "9-15-73",
         {"biorhythm: kept the birth date 9-15-73 in " + shownPath, "Birth date 9-15-73 kept for the next start"}},
        {"forgotten",
         path,
         "9-15-73",
         {"biorhythm: forgot the birth date 9-15-73, removing " + shownPath, "Birth date 9-15-73 forgotten"}},
        {"nowhere to keep it",
         std::nullopt,
         "9-15-73",
         {"biorhythm: cannot keep the birth date 9-15-73: neither XDG_CONFIG_HOME nor HOME is set",
          "Birth date not kept: neither XDG_CONFIG_HOME nor HOME is set"}},
        {"a FIFO in its place",
         directory / "blocked/bio",
         "9\x1b"
         "15",
         {"biorhythm: cannot keep the birth date 9\\e15: " + (directory / "blocked/bio").string()
              + " is not a regular file",
          "Birth date not kept: " + (directory / "blocked/bio").string() + " is not a regular file"}},
    };
    for (const Case& testCase : cases) {
        const BirthDateReport report = keepOrForgetBirthDate(testCase.path, testCase.chart);
        EXPECT_EQ(report.message, testCase.expected.message) << testCase.what;
        EXPECT_EQ(report.title, testCase.expected.title) << testCase.what;
    }
}

} // namespace
} // namespace biorhythm
