/*
 * Runs the headless renderer as a child process for each listed screen and compares the PNG it
 * writes with a stored reference, colour index by colour index. The picture goes to a temporary
 * file first. A missing reference leaves a candidate beside the references and a difference leaves
 * the actual picture there, and both fail the test; a match removes the temporary file and any
 * earlier mismatch picture.
 */
#include "platform/png/PngImage.h"
#include "support/PngReading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is passed on so that the renderer runs with the
// test's own environment.
extern char** environ;

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

const fs::path shotProgram = BIORHYTHM_SHOT_PROGRAM;
const fs::path referenceDirectory = BIORHYTHM_GOLDEN_REFERENCES;

// One run of the headless renderer: the program's arguments, the fixed
// date of today and the keys typed ahead, in its key-script notation.
struct GoldenScreen {
    // Also forms the file names and, with its dashes replaced, the GoogleTest name, so it must be
    // unique in the suite.
    std::string name;
    // When empty, no --keys option is passed at all.
    std::string keys;
    std::string today;
    std::vector<std::string> arguments;
};

std::ostream& operator<<(std::ostream& stream, const GoldenScreen& screen)
{
    return stream << screen.name;
}

// The exit status of the renderer, or -1 when it could not be started or
// did not end normally.
int runShot(const GoldenScreen& screen, const fs::path& output)
{
    std::vector<std::string> words{shotProgram.string(), "--today", screen.today, "--out", output.string()};
    if (!screen.keys.empty()) {
        // Goes in right after the program name, ahead of --today, so that the options stay
        // together before the "--".
        words.insert(words.begin() + 1, {"--keys", screen.keys});
    }
    words.push_back("--");
    words.insert(words.end(), screen.arguments.begin(), screen.arguments.end());
    // These pointers lead into the strings of words, which must not be changed or destroyed until
    // the child has been started.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn returns an error number rather than -1, and it takes argv[0] as a path without
    // searching PATH.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A renderer killed by a signal has no exit status, so it is reported as -1 too.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class GoldenScreens : public ::testing::TestWithParam<GoldenScreen> {};

TEST_P(GoldenScreens, MatchesItsReferencePixelForPixel)
{
    const GoldenScreen& screen = GetParam();
    // The process number keeps test processes running at the same time from writing to the same
    // file.
    const fs::path actualFile =
        fs::temp_directory_path() / ("biorhythm-golden-" + std::to_string(::getpid()) + "-" + screen.name + ".png");
    ASSERT_EQ(runShot(screen, actualFile), 0) << shotProgram;

    const fs::path reference = referenceDirectory / (screen.name + ".png");
    const fs::path candidate = referenceDirectory / (screen.name + "-CANDIDATE.png");
    const fs::path mismatch = referenceDirectory / (screen.name + "-ACTUAL.png");
    if (!fs::exists(reference)) {
        // Copied and then removed rather than renamed, since a rename fails when the temporary
        // directory is on another file system.
        fs::copy_file(actualFile, candidate, fs::copy_options::overwrite_existing);
        fs::remove(actualFile);
        FAIL() << "no reference " << reference << "; wrote " << candidate
               << ": look at it, and if it is right rename it to " << reference.filename();
    }

    const IndexedImage expected = readIndexedPng(reference);
    const IndexedImage actual = readIndexedPng(actualFile);
    // The sizes must agree before the loop, which uses one index for both pictures.
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    ASSERT_EQ(actual.indices.size(), expected.indices.size());

    std::ostringstream firstDifferences;
    int differenceCount = 0;
    for (std::size_t index = 0; index < expected.indices.size(); ++index) {
        if (actual.indices[index] == expected.indices[index]) {
            continue;
        }
        // Each difference is counted, but the first five alone are listed. With a width of 640,
        // index 643 would be shown as (3, 1).
        if (++differenceCount <= 5) {
            const auto width = static_cast<std::size_t>(expected.width);
            firstDifferences << "\n  (" << index % width << ", " << index / width << ") expected colour "
                             << int{expected.indices[index]} << ", actual " << int{actual.indices[index]};
        }
    }
    if (differenceCount == 0) {
        fs::remove(actualFile);
        // Clears away the picture of an earlier failure; removing a file that does not exist is no
        // error.
        fs::remove(mismatch);
        return;
    }
    fs::copy_file(actualFile, mismatch, fs::copy_options::overwrite_existing);
    fs::remove(actualFile);
    ADD_FAILURE() << differenceCount << " pixels differ from " << reference << "; the screen drawn is in " << mismatch
                  << ". First differences:" << firstDifferences.str();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ChartScreens, GoldenScreens,
    ::testing::Values(
        // Started with the birth date on 15 March 1987: the chart is drawn at
        // once and waits at the question.
        GoldenScreen{"road-example", "", "03-15-1987", {"9-15-73"}},
        // After the first chart, "y" and a new date to chart.
        GoldenScreen{"leap-january", "y1-5-1988\\r", "03-15-1987", {"9-15-73"}},
        GoldenScreen{"december-into-january", "y12-28-1987\\r", "03-15-1987", {"9-15-73"}},
        GoldenScreen{"before-birth", "y6-1-1970\\r", "03-15-1987", {"9-15-73"}},
        GoldenScreen{"before-1752", "y7-4-1700\\r", "03-15-1987", {"9-15-73"}},
        GoldenScreen{"first-day-before-birth", "y9-18-1973\\r", "03-15-1987", {"9-15-73"}}),
    [](const ::testing::TestParamInfo<GoldenScreen>& parameter) {
        // GoogleTest allows letters, digits and underscores in these names, so "road-example"
        // becomes "road_example".
        std::string name;
        for (const char character : parameter.param.name) {
            name += character == '-' ? '_' : character;
        }
        return name;
    });
// clang-format on

} // namespace
} // namespace biorhythm
