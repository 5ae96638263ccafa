/*
 * Checks how TextFile opens files and cuts them into lines, where a line may end at a carriage
 * return, a line feed, code 26, the end of the file or the limit of 255 characters. The tests
 * write exact bytes into a scratch directory, open the result and read on until a read fails with
 * readPastEnd. Characters encoded as UTF-8 come back as single bytes of code page 437, while stray
 * bytes come back one for one. The last tests cover which kinds of file open and what a closed one
 * answers.
 */
#include "platform/files/TextFile.h"
#include "runtime/ProgramFailure.h"
#include "support/FailureCode.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& content)
    {
        const fs::path path = directory_ / name;
        // Binary mode keeps returns, line feeds and code 26 as given. The temporary stream closes
        // at the end of this statement, so the content is complete before a test opens the path.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    ScratchDirectory directory_;
};

TEST_F(TextFileTest, FirstLineOfEachKindOfFile)
{
    struct Case {
        std::string content;
        std::vector<std::string> lines; // then readPastEnd
    };
    // The last case gives its lengths explicitly because a plain literal would stop at the zero
    // byte: of the four bytes, the return ends the line and the other three, zero included, are
    // its text.
    const std::vector<Case> cases{
        {"9-15-73\r\nnext\r\n", {"9-15-73", "next"}},
        {"9-15-73\nnext", {"9-15-73", "next"}},       // a line feed alone ends a line too
        {"9-15-73\r\n\n\nnext", {"9-15-73", "next"}}, // line feeds after the return belong to it
        {"9-15-73\rnext", {"9-15-73", "next"}},
        {"9-15-73", {"9-15-73"}},
        {"\r\n9-15-73", {"", "9-15-73"}},
        {"ab\x1a"
         "cd\r\n",
         {"ab"}}, // code 26 ends the file
        {"\x1a", {}},
        {"", {}},
        {std::string("a\0b\r", 4), {std::string("a\0b", 3)}},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = write("case" + std::to_string(index++), c.content);
        TextFile file;
        file.open(path);
        for (const std::string& line : c.lines) {
            EXPECT_EQ(file.readLine(), line) << path;
        }
        // The end shows as a failure, not as an empty line, so a final "\r\n" must not open one
        // more line.
        EXPECT_EQ(testSupport::failureOf([&] { file.readLine(); }), FailureCode::readPastEnd) << path;
    }
}

// A degree sign is C2 B0 in UTF-8 and F8 in code page 437, so two bytes become one. A lone B0 is
// not valid UTF-8 and stays B0.
TEST_F(TextFileTest, Utf8IsReadAsCodePage437AfterAnyByteOrderMark)
{
    struct Case {
        std::string content;
        std::vector<std::string> lines; // then code 62
    };
    // clang-format off
    const std::vector<Case> cases{
        {"\xEF\xBB\xBF" "9-15-73\r\n", {"9-15-73"}},
        {"\xEF\xBB\xBF", {}},                              // a mark alone is an empty file
        {"\xEF\xBB\xBF\r\n9", {"", "9"}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "9", {"?9"}},           // only the first is skipped
        {"\r\n\xEF\xBB\xBF" "9", {"", "?9"}},               // a mark after the start is a character
        {"9\u00B015\u00B073\n", {"9\xF8" "15\xF8" "73"}},
        {"9\xB0" "15\xB0" "73\r\n", {"9\xB0" "15\xB0" "73"}}, // Latin-1 one for one
        {"\xC3\r\n\xA9", {"\xC3", "\xA9"}},                  // a line end cuts a character short
        {"x\xE2\x86", {"x\xE2\x86"}},                         // so does the end of the file
        {"x\xE2\x1a\x86", {"x\xE2"}},                         // and code 26
    };
    // clang-format on
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = write("utf8-" + std::to_string(index++), c.content);
        TextFile file;
        file.open(path);
        for (const std::string& line : c.lines) {
            EXPECT_EQ(file.readLine(), line) << path;
        }
        EXPECT_EQ(testSupport::failureOf([&] { file.readLine(); }), FailureCode::readPastEnd) << path;
    }
}

TEST_F(TextFileTest, TheLengthLimitCountsCharactersNotBytes)
{
    // Each accent takes two bytes, so 300 of them fill 600. Counting characters gives lines of 255
    // and 45; counting bytes would cut the first line after 127.
    std::string accents;
    for (int count = 0; count < 300; ++count) {
        accents += "\u00E9";
    }
    TextFile file;
    file.open(write("accents", accents + "\r\n"));
    EXPECT_EQ(file.readLine(), std::string(255, '\x82'));
    EXPECT_EQ(file.readLine(), std::string(45, '\x82'));

    // Stray bytes that run past the limit open the next line.
    TextFile stray;
    // E2 86 begins a three-byte character that "b" cannot complete, so each byte counts as its own
    // character: E2 is the 255th and 86 is left over.
    stray.open(write("stray", std::string(254, 'a') + "\xE2\x86" + "b\r\n"));
    EXPECT_EQ(stray.readLine(), std::string(254, 'a') + "\xE2");
    EXPECT_EQ(stray.readLine(), std::string("\x86") + "b");
    EXPECT_EQ(testSupport::failureOf([&] { stray.readLine(); }), FailureCode::readPastEnd);
}

TEST_F(TextFileTest, ALineStopsAfterTwoHundredFiftyFiveCharacters)
{
    // With no line end in 100,000 bytes, the second read must go on from character 256, not skip
    // the rest of the line.
    const std::string path = write("long", std::string(100'000, '5'));
    TextFile file;
    file.open(path);
    EXPECT_EQ(file.readLine(), std::string(255, '5'));
    EXPECT_EQ(file.readLine(), std::string(255, '5'));
}

TEST_F(TextFileTest, OnlyReadableRegularFilesOpen)
{
    fs::create_directory(directory_ / "folder");
    fs::create_symlink("/dev/zero", directory_ / "zero");
    // Asserted because a fifo that was never made would also fail with fileNotFound, and its case
    // would pass without testing anything. A plain blocking open for reading would wait here for a
    // writer.
    ASSERT_EQ(::mkfifo((directory_ / "fifo").c_str(), 0600), 0);
    const std::string linked = write("target", "9-15-73\r\n");
    fs::create_symlink(linked, directory_ / "link");
    for (const std::string name : {"missing", "folder", "zero", "fifo"}) {
        TextFile file;
        EXPECT_EQ(testSupport::failureOf([&] { file.open((directory_ / name).string()); }), FailureCode::fileNotFound)
            << name;
        EXPECT_FALSE(file.isOpen());
    }
    TextFile file;
    file.open((directory_ / "link").string());
    EXPECT_EQ(file.readLine(), "9-15-73");
}

TEST_F(TextFileTest, ReadingAClosedFileIsReadingPastItsEnd)
{
    TextFile file;
    EXPECT_EQ(testSupport::failureOf([&] { file.readLine(); }), FailureCode::readPastEnd);
    // The line is left unread, so the failure after close() comes from closing and not from having
    // used up the file.
    file.open(write("one", "x\r\n"));
    file.close();
    EXPECT_EQ(testSupport::failureOf([&] { file.readLine(); }), FailureCode::readPastEnd);
}

} // namespace
} // namespace biorhythm
