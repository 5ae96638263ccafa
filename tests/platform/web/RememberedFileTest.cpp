#include "platform/web/RememberedFile.h"
#include "platform/files/TextFile.h"
#include "runtime/ProgramFailure.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

// Every line a reader gives until it refuses, and how it refused.
template <typename Reader>
std::vector<std::string> allLines(Reader& reader)
{
    std::vector<std::string> lines;
    for (int line = 0; line < 20; ++line) {
        try {
            lines.push_back(reader.readLine());
        } catch (const ProgramFailure& failure) {
            lines.push_back("<failure " + std::to_string(static_cast<int>(failure.code())) + ">");
            return lines;
        }
    }
    lines.push_back("<no end>");
    return lines;
}

// The page's stored text must read exactly as the same bytes in a file on
// disk read, line ends, long lines, stray bytes and end marks included.
TEST(RememberedFile, ReadsTheSameLinesAsAFileOfTheSameBytes)
{
    const std::string long255(255, '7');
    const std::vector<std::string> contents = {
        "9-15-73\r\n",
        "9-15-73",
        "",
        "\r\n",
        "\n\n9 15 73\n",
        "a\r\n\n\nb\r\rc",
        // Split where a hex escape would take the digits after it.
        "9\xC3\xA9" // NOLINT(bugprone-suspicious-missing-comma)
        "15\xC3\xA9"
        "73\r\n",
        "\xEF\xBB\xBF"
        "9-15-73\r\n",
        "\xEF\xBB\xBF",
        "x\xEF\xBB\xBFy\n",
        "9-15\x1A-73\r\n",
        "\x1A"
        "9-15-73",
        "bad \xC3 byte \xFF\xFE and a cut \xE2\x82",
        long255,
        long255 + "\r\n",
        long255 + "8\r\nnext",
        std::string(600, '1') + "\n",
        std::string(254, '1') + "\xC3\xA9\xC3\xA9\r\n",
        std::string(254, '1') + "\xC3\xC3\xC3\n",
    };
    ScratchDirectory directory;
    for (const std::string& content : contents) {
        const std::string path = (directory.path() / "bio").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        TextFile file;
        file.open(path);
        RememberedFile remembered;
        remembered.open(content);
        EXPECT_EQ(allLines(remembered), allLines(file)) << "for the text \"" << content << '"';
    }
}

TEST(RememberedFile, NoTextIsNoFileAndAClosedFileHasNoLines)
{
    RememberedFile remembered;
    try {
        remembered.open(std::nullopt);
        FAIL() << "no text opened as a file";
    } catch (const ProgramFailure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::fileNotFound);
    }
    remembered.open("9-15-73\r\n");
    remembered.close();
    try {
        remembered.readLine();
        FAIL() << "a closed file gave a line";
    } catch (const ProgramFailure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::readPastEnd);
    }
}

} // namespace
} // namespace biorhythm
