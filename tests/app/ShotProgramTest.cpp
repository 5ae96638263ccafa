// The headless renderer as a process: its exit status tells a script what
// went wrong, so each status is checked where its usage promises it.

#include "platform/png/PngImage.h"
#include "support/PngReading.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. It is passed on below so that the child gets the
// same environment as the tests.
extern char** environ;

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

// The defaults are what a run that failed to start or was killed returns. A real exit status lies
// between 0 and 255, so -1 cannot be taken for one.
struct ShotRun {
    int status = -1;
    std::string errors;
};

// One run, its standard output thrown away and its standard error kept in
// `errorsPath`; a status of -1 when it could not be started or did not end
// by itself.
ShotRun runOf(std::vector<std::string> words, const fs::path& errorsPath)
{
    // The program's own path becomes argv[0]. It must go in before any pointer is taken, since
    // inserting moves the strings.
    words.insert(words.begin(), BIORHYTHM_SHOT_PROGRAM);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        // The pointers lead into the strings of `words`, which must stay unchanged until the
        // program is started.
        argv.push_back(word.data());
    }
    // The argument list has no count, so a null pointer has to mark its end.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input gives the end of file at once, so the program cannot wait for a
    // terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The cases of a test share this file. Without truncation, the tail of a longer earlier
    // message would stay behind a shorter one.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ShotRun run;
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    // Waiting comes before reading the file, so the messages are complete by then. A program ended
    // by a signal keeps the status of -1.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return run;
    }
    run.status = WEXITSTATUS(status);
    std::ifstream errors(errorsPath, std::ios::binary);
    run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return run;
}

class ShotProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "biorhythm-shot-XXXXXX").string();
        // mkdtemp() creates the directory and writes its real name over the six X in place, so it
        // needs a buffer it may change, and `pattern` holds the final path only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { fs::remove_all(directory_); }

    int exitStatusOf(std::vector<std::string> words) const
    {
        return runOf(std::move(words), directory_ / "errors").status;
    }

    fs::path directory_;
};

TEST_F(ShotProgramTest, ExitStatusFollowsItsUsage)
{
    // The picture is written, but shows the prompt after a refused date.
    constexpr int refusedStatus = 3;
    const std::string out = (directory_ / "screen.png").string();
    struct Case {
        std::string name;
        std::vector<std::string> words;
        int status;
    };
    // Status 0 and 3 come with a picture, 1 means it could not be written, and 2 means a wrong
    // command line. A picture that cannot be written outweighs a refused date, giving 1 instead of
    // 3, and a refused date followed by a good one gives 0.
    const std::vector<Case> cases{
        {"a chart", {"--today", "03-15-1987", "--out", out, "9-15-73"}, 0},
        {"keys that end the program", {"--keys", "n", "--out", out, "9-15-73"}, 0},
        {"a hostile birth date", {"--out", out, "--", std::string(10'000, '9'), "\x01\xff"}, refusedStatus},
        {"a refused chart date", {"--keys", "y2 30 1987\\r", "--out", out, "9-15-73"}, refusedStatus},
        {"a refused date, then a chart", {"--keys", "y2 30 1987\\r3-15-1987\\r", "--out", out, "9-15-73"}, 0},
        {"the entry screen with no date given", {"--out", out}, 0},
        {"a refused date and a picture that cannot be written",
         {"--out", (directory_ / "missing" / "screen.png").string(), "13-45-73"},
         1},
        {"no --out", {"9-15-73"}, 2},
        {"--out without its file", {"--out"}, 2},
        {"an unknown option", {"--colour", "--out", out}, 2},
        {"a today written as any date the program reads", {"--today=3/15/87", "--out=" + out, "9-15-73"}, 0},
        {"a today the program would refuse", {"--today", "2-30-1987", "--out", out, "9-15-73"}, 2},
        {"a key script ending in a backslash", {"--keys", "\\", "--out", out}, 2},
        {"a key script naming no key", {"--keys", "<Escape>", "--out", out}, 2},
        {"a key script with a bad code", {"--keys", "\\xZZ", "--out", out}, 2},
        {"an output in a missing directory", {"--out", (directory_ / "missing" / "screen.png").string()}, 1},
        {"an output that is a directory", {"--out", directory_.string()}, 1},
    };
    for (const Case& c : cases) {
        // A picture left by an earlier case would satisfy the checks below, or break the one that
        // none exists.
        fs::remove(out);
        EXPECT_EQ(exitStatusOf(c.words), c.status) << c.name;
        if (c.status == 0 || c.status == refusedStatus) {
            const IndexedImage image = readIndexedPng(out);
            EXPECT_EQ(image.width, 640) << c.name;
            EXPECT_EQ(image.height, 350) << c.name;
        }
        // With status 1 or 2 nothing may be left at the path, not even an empty or partial file.
        if (c.status != 0 && c.status != refusedStatus) {
            EXPECT_FALSE(fs::exists(out)) << c.name;
        }
    }
}

// Input quoted in a message comes out escaped: a title change, a screen
// clear or a stray high byte typed on the command line must not reach the
// terminal as such.
TEST_F(ShotProgramTest, MessagesQuoteInputWithControlBytesEscaped)
{
    const std::string out = (directory_ / "screen.png").string();
    struct Case {
        std::string name;
        std::vector<std::string> words;
        int status;
        std::string quoted;
    };
    // Expected texts hold the escapes as visible characters: the byte 0x1b comes out as a
    // backslash and e, other such bytes as a backslash, x and two hex digits. The two bytes 0xc2
    // 0x9b, one control character in UTF-8, thus become \xc2\x9b. A backslash that was typed is
    // not doubled.
    const std::vector<Case> cases{
        {"a today that retitles the terminal", {"--today", "\x1b]2;PWNED\a", "--out", out}, 2, "\\e]2;PWNED\\x07"},
        {"a scale that colours the terminal", {"--scale=\x1b[31m", "--out", out}, 2, "\\e[31m"},
        {"a key name that clears the screen", {"--keys", "<\x1b[2J>", "--out", out}, 2, "<\\e[2J>"},
        {"an unknown escape with a high byte", {"--keys", "\\\xff", "--out", out}, 2, "escape \\\\xff"},
        {"an unknown option with a C1 control",
         {"--\xc2\x9b"
          "2J",
          "--out", out},
         2,
         "--\\xc2\\x9b2J"},
        {"an output path with a bell",
         {"--out", (directory_ / "missing\a" / "screen.png").string()},
         1,
         "missing\\x07"},
    };
    for (const Case& c : cases) {
        const ShotRun run = runOf(c.words, directory_ / "errors");
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_TRUE(run.errors.starts_with("biorhythm-shot: ")) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.quoted), std::string::npos) << c.name << ": " << run.errors;
        // A usage error's one line is followed by the pointer to --help.
        const std::string ending = c.status == 2 ? "\nTry 'biorhythm-shot --help'.\n" : "\n";
        // This has to stop the test: with a text shorter than the ending, the subtraction below
        // would wrap round to a huge length.
        ASSERT_TRUE(run.errors.ends_with(ending)) << c.name << ": " << run.errors;
        // The ending is cut off because its line ends would count as control bytes. A line end
        // anywhere else is still found, so this also proves that the message is a single line.
        const std::string line = run.errors.substr(0, run.errors.size() - ending.size());
        const bool raw = std::ranges::any_of(line, [](char byte) {
            // Where char is signed, a byte such as 0xc2 would be negative and so below 0x20.
            // Unsigned, it passes, and of the bytes above 127 only 0xff and 0x9b count as raw.
            const auto code = static_cast<unsigned char>(byte);
            return code < 0x20 || code == 0x7f || code == 0xff || code == 0x9b;
        });
        EXPECT_FALSE(raw) << c.name << ": " << run.errors;
    }
}

} // namespace
} // namespace biorhythm
