#include "platform/FileReplacement.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> namesIn(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

void replaceWith(const std::filesystem::path& path, const std::string& content)
{
    FileReplacement replacement(path.string());
    std::fputs(content.c_str(), replacement.stream());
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
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"chart.png"});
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
        std::fputs("new", replacement.stream());
        replacement.commit();
        EXPECT_EQ(contentOf(path), "new");
        EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"chart.png"});
    }
}

} // namespace
} // namespace biorhythm
