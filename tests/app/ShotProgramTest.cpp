// The headless renderer as a process: its exit status tells a script what
// went wrong, so each status is checked where its usage promises it.

#include "platform/PngImage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

// The exit status of one run, its output thrown away; -1 when it could not
// be started or did not end by itself.
int exitStatusOf(std::vector<std::string> words)
{
    words.insert(words.begin(), BIORHYTHM_SHOT_PROGRAM);
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class ShotProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "biorhythm-shot-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { fs::remove_all(directory_); }

    fs::path directory_;
};

TEST_F(ShotProgramTest, ExitStatusFollowsItsUsage)
{
    const std::string out = (directory_ / "screen.png").string();
    struct Case {
        std::string name;
        std::vector<std::string> words;
        int status;
    };
    const std::vector<Case> cases{
        {"a chart", {"--today", "03-15-1987", "--out", out, "9-15-73"}, 0},
        {"keys that end the program", {"--keys", "n", "--out", out, "9-15-73"}, 0},
        {"a hostile birth date", {"--out", out, "--", std::string(10'000, '9'), "\x01\xff"}, 0},
        {"no --out", {"9-15-73"}, 2},
        {"--out without its file", {"--out"}, 2},
        {"an unknown option", {"--colour", "--out", out}, 2},
        {"a today that is not MM-DD-YYYY", {"--today", "3-15-87", "--out", out}, 2},
        {"a key script ending in a backslash", {"--keys", "\\", "--out", out}, 2},
        {"a key script naming no key", {"--keys", "<Escape>", "--out", out}, 2},
        {"a key script with a bad code", {"--keys", "\\xZZ", "--out", out}, 2},
        {"an output in a missing directory", {"--out", (directory_ / "missing" / "screen.png").string()}, 1},
        {"an output that is a directory", {"--out", directory_.string()}, 1},
    };
    for (const Case& c : cases) {
        fs::remove(out);
        EXPECT_EQ(exitStatusOf(c.words), c.status) << c.name;
        if (c.status == 0) {
            const IndexedImage image = readIndexedPng(out);
            EXPECT_EQ(image.width, 640) << c.name;
            EXPECT_EQ(image.height, 350) << c.name;
        }
        if (c.status != 0) {
            EXPECT_FALSE(fs::exists(out)) << c.name;
        }
    }
}

} // namespace
} // namespace biorhythm
