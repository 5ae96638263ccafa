#include "platform/files/FileReplacement.h"

#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>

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

} // namespace
} // namespace biorhythm
