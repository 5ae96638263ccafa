#include "platform/files/FileReplacement.h"

#include "platform/files/FileNames.h"
#include "platform/files/ScratchFolder.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/text/WideText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>

namespace biorhythm {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void replaceWith(const std::string& path, const std::string& content)
{
    FileReplacement replacement(path);
    replacement.write(bytesOf(content));
    replacement.commit();
}

std::string failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

// A new file, then one replacing it, under a name in letters beyond ASCII
// in a folder of such a name: each shows whole, visible (the temporary is
// hidden while it is written), and nothing else is left in the folder.
TEST(FileReplacementWindows, ReplacesAFileWholeUnderAnyName)
{
    const WindowsScratch scratch;
    const std::string folder = scratch / "Été";
    ASSERT_EQ(makeFolders(folder + "\\日本"), "");
    const std::string path = folder + "\\日本\\チャート.png";
    replaceWith(path, "the first picture");
    EXPECT_EQ(wholeFile(path), "the first picture");
    replaceWith(path, "the second, longer picture");
    EXPECT_EQ(wholeFile(path), "the second, longer picture");
    EXPECT_EQ(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0U);
    EXPECT_EQ(namesIn(folder + "\\日本"), "チャート.png");
    // Either slash separates folders.
    replaceWith(scratch.path() + "/Été/日本/チャート.png", "by forward slashes");
    EXPECT_EQ(wholeFile(path), "by forward slashes");
}

// A replacement never committed, and one that cannot take its name (a
// folder is there), leave the old file as it was and no temporary behind.
TEST(FileReplacementWindows, AFailureLeavesTheOldFileAndNoTemporary)
{
    const WindowsScratch scratch;
    const std::string path = scratch / "chart.png";
    writeWholeFile(path, "the old picture");
    {
        FileReplacement abandoned(path);
        abandoned.write(bytesOf("half of a new"));
    }
    EXPECT_EQ(wholeFile(path), "the old picture");
    EXPECT_EQ(namesIn(scratch.path()), "chart.png");

    const std::string missing = scratch / "no such folder\\chart.png";
    const std::string message = failureOf([&] { replaceWith(missing, "x"); });
    EXPECT_TRUE(message.starts_with("cannot open " + missing + " for writing: ")) << message;
    EXPECT_FALSE(message.ends_with(".")) << message;
    EXPECT_FALSE(message.ends_with("\n")) << message;

    ASSERT_EQ(makeFolders(scratch / "folder"), "");
    EXPECT_EQ(failureOf([&] { replaceWith(scratch / "folder", "x"); }),
              "cannot open " + (scratch / "folder") + " for writing: it is a directory");
    EXPECT_EQ(namesIn(scratch.path()), "chart.png folder");
}

// The screenshot's names: the first free one is taken, and a file already
// under a name is never replaced.
TEST(FileReplacementWindows, AFreeNameIsTakenAndNoFileReplaced)
{
    const WindowsScratch scratch;
    writeWholeFile(scratch / "shot-1.png", "someone else's");
    const auto save = [&](const std::string& content) {
        FileReplacement file(FileReplacement::NewFileIn{scratch.path()});
        file.write(bytesOf(content));
        return file.commitUnderFreeName([](int attempt) { return "shot-" + std::to_string(attempt) + ".png"; });
    };
    EXPECT_EQ(save("first"), scratch / "shot-2.png");
    EXPECT_EQ(save("second"), scratch / "shot-3.png");
    EXPECT_EQ(wholeFile(scratch / "shot-1.png"), "someone else's");
    EXPECT_EQ(wholeFile(scratch / "shot-2.png"), "first");
    EXPECT_EQ(attributesOf(scratch / "shot-3.png") & FILE_ATTRIBUTE_HIDDEN, 0U);
    EXPECT_EQ(namesIn(scratch.path()), "shot-1.png shot-2.png shot-3.png");
}

// NUL is written where it is: no file of that name appears, and a settings
// file there is refused.
TEST(FileReplacementWindows, DevicesAreWrittenInPlaceOrRefused)
{
    const WindowsScratch scratch;
    replaceWith(scratch / "NUL", "into nothing");
    EXPECT_EQ(namesIn(scratch.path()), "");
    EXPECT_EQ(failureOf([&] { FileReplacement settings(scratch / "nul.txt", FileReplacement::OtherFiles::refused); }),
              "cannot replace " + (scratch / "nul.txt") + ": it is a character device, not a regular file");
}

// A named pipe is written into, as a shell's ">" would: its reader gets
// the bytes.
TEST(FileReplacementWindows, ANamedPipeIsWrittenInPlace)
{
    const std::string name = "\\\\.\\pipe\\biorhythm-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE pipe = ::CreateNamedPipeW(wideFromUtf8(name)->c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::string received;
    std::thread reader([&] {
        ::ConnectNamedPipe(pipe, nullptr);
        char buffer[256];
        DWORD count = 0;
        while (::ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) != 0 && count > 0) {
            received.append(buffer, count);
        }
    });
    replaceWith(name, "a picture through a pipe");
    reader.join();
    ::CloseHandle(pipe);
    EXPECT_EQ(received, "a picture through a pipe");
}

// A temporary whose writer is gone and which nobody holds is removed; one
// held open for writing, as a writer holds its own, is kept whatever its
// name says, and so is every other file.
TEST(FileReplacementWindows, AbandonedTemporariesAreRemovedHeldOnesKept)
{
    const WindowsScratch scratch;
    // No process has a number this high: Windows' numbers are far lower.
    const std::string ended = std::to_string(0xFFFFFFF0U);
    writeWholeFile(scratch / (".biorhythm-" + ended + "-aB3dE9.tmp"), "x");
    writeWholeFile(scratch / (".biorhythm-" + ended + "-held00.tmp"), "x");
    writeWholeFile(scratch / "chart.png", "kept");
    const HANDLE holder =
        ::CreateFileW(wideFromUtf8(scratch / (".biorhythm-" + ended + "-held00.tmp"))->c_str(), GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    removeAbandonedTemporaryFiles(scratch.path());
    ::CloseHandle(holder);
    // Still there once let go of: it was not marked to go either.
    EXPECT_EQ(namesIn(scratch.path()), ".biorhythm-" + ended + "-held00.tmp chart.png");
    removeAbandonedTemporaryFiles(scratch.path());
    EXPECT_EQ(namesIn(scratch.path()), "chart.png");
}

} // namespace
} // namespace biorhythm
