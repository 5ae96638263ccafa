#include "platform/files/FileReplacement.h"

#include "platform/signals/FatalSignals.h"

#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void replaceWith(const std::filesystem::path& path, const std::string& content)
{
    FileReplacement replacement(path.string());
    replacement.write(bytesOf(content));
    replacement.commit();
}

// Someone reading the old file while it is replaced goes on reading all of
// it: the old file is set aside whole, never cut short or written over.
TEST(FileReplacementTest, AReaderOfTheOldFileKeepsAllOfIt)
{
    const ScratchDirectory directory;
    const std::filesystem::path path = directory / "chart.png";
    writeFile(path, "the old picture");
    std::ifstream reader(path, std::ios::binary);

    replaceWith(path, "the new picture, longer");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()), "the old picture");
    EXPECT_EQ(contentOf(path), "the new picture, longer");
    EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"chart.png"});
}

// The path's file can go, or come, while the new one is being written: the
// new one takes the path all the same, and nothing else is left.
TEST(FileReplacementTest, TheNewFileTakesThePathWhateverBecameOfTheOldOne)
{
    const ScratchDirectory directory;
    const std::filesystem::path path = directory / "chart.png";
    struct Case {
        const char* description;
        bool existsAtStart;
        bool existsAtCommit;
    };
    for (const Case& change : {Case{"removed meanwhile", true, false}, Case{"made meanwhile", false, true},
                               Case{"there throughout", true, true}, Case{"never there", false, false}}) {
        SCOPED_TRACE(change.description);
        std::filesystem::remove(path);
        if (change.existsAtStart) {
            writeFile(path, "before");
        }
        FileReplacement replacement(path.string());
        std::filesystem::remove(path);
        if (change.existsAtCommit) {
            writeFile(path, "someone else's");
        }
        replacement.write(bytesOf("new"));
        replacement.commit();
        EXPECT_EQ(contentOf(path), "new");
        EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"chart.png"});
    }
}

// A link given as the path stays a link, as with a shell's ">": the file it
// leads to is replaced, or made where a link that leads nowhere points,
// however the link names it.
TEST(FileReplacementTest, ALinkIsWrittenThroughAndKept)
{
    struct Case {
        const char* description;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string existingTarget;                             // empty: the target is missing
        std::string target;
        std::set<std::string> names;
    };
    const ScratchDirectory directory;
    const std::string absolute = (directory / "absolute.png").string();
    const std::vector<Case> cases{
        {"to a file", {{"chart.png", "real.png"}}, "real.png", "real.png", {"chart.png", "real.png"}},
        {"to nothing, by a relative name", {{"chart.png", "real.png"}}, "", "real.png", {"chart.png", "real.png"}},
        {"to nothing, by an absolute name",
         {{"chart.png", absolute}},
         "",
         "absolute.png",
         {"chart.png", "absolute.png"}},
        {"to nothing, in a folder beside it",
         {{"chart.png", "folder/real.png"}},
         "",
         "folder/real.png",
         {"chart.png", "folder"}},
        {"to a link to nothing",
         {{"chart.png", "step.png"}, {"step.png", "real.png"}},
         "",
         "real.png",
         {"chart.png", "step.png", "real.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            std::filesystem::remove_all(entry.path());
        }
        std::filesystem::create_directory(directory / "folder");
        for (const auto& [name, pointsTo] : c.links) {
            std::filesystem::create_symlink(pointsTo, directory / name);
        }
        if (!c.existingTarget.empty()) {
            writeFile(directory / c.existingTarget, "old");
        }
        replaceWith(directory / "chart.png", "new");
        EXPECT_EQ(contentOf(directory / c.target), "new");
        for (const auto& [name, pointsTo] : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(directory / name)) << name;
            EXPECT_EQ(std::filesystem::read_symlink(directory / name), pointsTo) << name;
        }
        std::set<std::string> names = c.names;
        names.insert("folder");
        EXPECT_EQ(namesIn(directory.path()), names);
        EXPECT_EQ(namesIn(directory / "folder"),
                  c.target == "folder/real.png" ? std::set<std::string>{"real.png"} : std::set<std::string>{});
    }
}

// A link that cannot lead to a file is refused with the system's reason,
// and left as it was.
TEST(FileReplacementTest, ALinkThatLeadsToNoFileIsRefused)
{
    struct Case {
        const char* description;
        std::vector<std::pair<std::string, std::string>> links;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"to itself", {{"chart.png", "chart.png"}}, "Too many levels of symbolic links"},
        {"in a loop of two",
         {{"chart.png", "other.png"}, {"other.png", "chart.png"}},
         "Too many levels of symbolic links"},
        {"into a missing folder", {{"chart.png", "missing/real.png"}}, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const ScratchDirectory directory;
        std::set<std::string> names;
        for (const auto& [name, pointsTo] : c.links) {
            std::filesystem::create_symlink(pointsTo, directory / name);
            names.insert(name);
        }
        try {
            replaceWith(directory / "chart.png", "new");
            ADD_FAILURE() << "wrote through the link";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find((directory / "chart.png").string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        EXPECT_EQ(namesIn(directory.path()), names);
        for (const auto& [name, pointsTo] : c.links) {
            EXPECT_EQ(std::filesystem::read_symlink(directory / name), pointsTo) << name;
        }
    }
}

// A signal that ends the program halfway through a file removes the new
// file, and the old one stays as it was; the exit status is a shell's for
// the signal.
TEST(FileReplacementDeathTest, ASignalDuringTheWriteLeavesNoNewFile)
{
    for (const int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ}) {
        SCOPED_TRACE(signalNumber);
        const ScratchDirectory directory;
        const std::filesystem::path path = directory / "chart.png";
        writeFile(path, "the old picture");
        EXPECT_EXIT(
            {
                takeFatalSignals();
                FileReplacement replacement(path.string());
                replacement.write(bytesOf("half of the new"));
                std::raise(signalNumber);
            },
            ::testing::ExitedWithCode(128 + signalNumber), "");
        EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"chart.png"});
        EXPECT_EQ(contentOf(path), "the old picture");

        EXPECT_EXIT(
            {
                takeFatalSignals();
                FileReplacement replacement(FileReplacement::NewFileIn{directory.path().string()});
                replacement.write(bytesOf("a screenshot"));
                std::raise(signalNumber);
            },
            ::testing::ExitedWithCode(128 + signalNumber), "");
        EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"chart.png"});
    }
}

// Only the file being written is removed: one finished earlier, or given up,
// is no longer the signal's to remove, and the next one is.
TEST(FileReplacementDeathTest, ASignalRemovesOnlyTheFileBeingWritten)
{
    const ScratchDirectory directory;
    EXPECT_EXIT(
        {
            takeFatalSignals();
            replaceWith(directory / "first.png", "first");
            {
                FileReplacement abandoned((directory / "abandoned.png").string());
            }
            FileReplacement replacement((directory / "second.png").string());
            replacement.write(bytesOf("half"));
            std::raise(SIGTERM);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"first.png"});
    EXPECT_EQ(contentOf(directory / "first.png"), "first");
}

} // namespace
} // namespace biorhythm
