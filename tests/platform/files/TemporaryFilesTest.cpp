#include "platform/files/TemporaryFiles.h"

#include "platform/files/PosixTemporaryFile.h"

#include "platform/files/FileReplacement.h"
#include "platform/signals/FatalSignals.h"

#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void replaceWith(const fs::path& path, const std::string& content)
{
    FileReplacement replacement(path.string());
    replacement.write(bytesOf(content));
    replacement.commit();
}

// The number of a process that has just ended.
pid_t anEndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

std::set<std::string> temporaryNamesIn(const fs::path& directory)
{
    static const std::regex temporary(R"(\.biorhythm-[0-9]+-[A-Za-z0-9]{6}\.tmp)");
    std::set<std::string> found;
    for (const std::string& name : namesIn(directory)) {
        if (std::regex_match(name, temporary)) {
            found.insert(name);
        }
    }
    return found;
}

// How a writer may end halfway through its file: by a signal the program
// takes, which removes the file, or by one nothing can take (kill -9) or
// that stops it where it stands (a crash), which leaves the file behind,
// named so that the next writer in that folder knows it for abandoned and
// removes it.
TEST(TemporaryFilesDeathTest, AWriterEndedHalfwayLeavesNothingOnceTheNextOneWrites)
{
    struct Case {
        int signalNumber;
        bool taken;
    };
    const std::vector<Case> cases{{SIGKILL, false}, {SIGSEGV, false}, {SIGUSR1, true},
                                  {SIGUSR2, true},  {SIGALRM, true},  {SIGTERM, true}};
    for (const Case& c : cases) {
        for (const bool screenshot : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(c.signalNumber)) + (screenshot ? ", a screenshot" : ", --out"));
            const ScratchDirectory directory;
            const fs::path path = directory / "chart.png";
            std::ofstream(path) << "the old picture";
            const auto halfway = [&] {
                takeFatalSignals();
                // No core file for the crash.
                ::prctl(PR_SET_DUMPABLE, 0);
                std::unique_ptr<FileReplacement> replacement =
                    screenshot ? std::make_unique<FileReplacement>(FileReplacement::NewFileIn{directory.path()})
                               : std::make_unique<FileReplacement>(path.string());
                replacement->write(bytesOf("half of the new"));
                std::raise(c.signalNumber);
            };
            if (c.taken) {
                EXPECT_EXIT(halfway(), ::testing::ExitedWithCode(128 + c.signalNumber), "");
                EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"chart.png"});
            } else {
                // A sanitizer's own handler may end a crash its way.
                EXPECT_EXIT(
                    halfway(), [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, "");
                EXPECT_EQ(temporaryNamesIn(directory.path()).size(), 1U) << "the debris is not the program's";
            }
            EXPECT_EQ(contentOf(path), "the old picture");

            replaceWith(directory / "next.png", "the next picture");
            EXPECT_EQ(namesIn(directory.path()), (std::set<std::string>{"chart.png", "next.png"}));
        }
    }
}

// Only what is known to be abandoned goes: not a live process's file, not
// one locked by a writer whose process number means nothing here (another
// machine's, on a shared folder), nor anything else of a like name.
TEST(TemporaryFilesTest, OnlyFilesWhoseWriterIsGoneAreRemoved)
{
    const ScratchDirectory directory;
    const std::string ended = std::to_string(anEndedProcess());
    const std::string living = std::to_string(::getppid());
    const std::string abandoned = ".biorhythm-" + ended + "-aB3dE9.tmp";
    const std::set<std::string> kept{
        ".biorhythm-" + living + "-aB3dE9.tmp",
        ".biorhythm-" + ended + "-locked.tmp",
        ".biorhythm-" + ended + "-folder.tmp",
        ".biorhythm-" + ended + "-short.tmp",
        ".biorhythm-" + ended + "-aB3dE9.png",
        "biorhythm-" + ended + "-aB3dE9.tmp",
        ".biorhythm-" + ended + "x-aB3dE9.tmp",
        ".biorhythm--aB3dE9.tmp",
        ".chart.png.aB3dE9",
    };
    for (const std::string& name : kept) {
        if (name.find("folder") != std::string::npos) {
            fs::create_directory(directory / name);
        } else {
            std::ofstream(directory / name) << "x";
        }
    }
    std::ofstream(directory / abandoned) << "x";
    const int lockHolder = ::open((directory / (".biorhythm-" + ended + "-locked.tmp")).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lockHolder, LOCK_EX), 0);

    removeAbandonedTemporaryFiles(directory.path().string());
    EXPECT_EQ(namesIn(directory.path()), kept);
    ::close(lockHolder);

    // The temporary file a writer makes is one it would recognise.
    std::string path;
    const int descriptor = makeTemporaryFile(directory.path().string(), path);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    const std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(name.starts_with(".biorhythm-" + std::to_string(::getpid()) + "-")) << name;
    EXPECT_EQ(temporaryNamesIn(directory.path()).count(name), 1U) << name;
}

// The folder's names are read a buffer at a time: abandoned files are found
// wherever they come among many other names, the first and the last read
// as well as those between.
TEST(TemporaryFilesTest, AbandonedFilesAmongManyNamesAreAllRemoved)
{
    const ScratchDirectory directory;
    const std::string ended = std::to_string(anEndedProcess());
    std::set<std::string> kept;
    constexpr int otherNames = 600; // some 60 KB of names, many reads' worth
    for (int index = 0; index < otherNames; ++index) {
        const std::string name = "picture-of-a-long-name-to-fill-the-listing-" + std::to_string(index) + ".png";
        std::ofstream(directory / name) << "x";
        kept.insert(name);
        if (index % 150 == 0) {
            std::ofstream(directory / (".biorhythm-" + ended + "-ab" + std::to_string(1000 + index) + ".tmp")) << "x";
        }
    }
    ASSERT_EQ(temporaryNamesIn(directory.path()).size(), 4U);

    removeAbandonedTemporaryFiles(directory.path().string());
    EXPECT_EQ(namesIn(directory.path()), kept);
}

} // namespace
} // namespace biorhythm
