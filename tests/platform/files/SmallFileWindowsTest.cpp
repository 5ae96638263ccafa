/*
 * Checks readSmallFile on Windows with regular files, folders, a named pipe and device names, then
 * TextFile on a file with Windows line ends. The regular files live in a WindowsScratch folder.
 * The pipe has a system-wide name instead, so the test closes its handles itself.
 */
#include "platform/files/SmallFile.h"

#include "platform/files/FileNames.h"
#include "platform/files/ScratchFolder.h"
#include "platform/files/TextFile.h"
#include "platform/text/WideText.h"
#include "runtime/ProgramFailure.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace biorhythm {
namespace {

TEST(SmallFileWindows, ReadsARegularFileWholeUpToTheLargestSize)
{
    const WindowsScratch scratch;
    const std::string text = std::string(5000, 'x') + std::string("\n\0\r\xff", 4) + "end";
    // A name outside ASCII, so the path has to survive the conversion from UTF-8 to wide text.
    const std::string path = scratch / "réglages";
    writeWholeFile(path, text);
    const SmallFile whole = readSmallFile(path, text.size());
    EXPECT_EQ(whole.outcome, SmallFile::Outcome::read);
    EXPECT_EQ(whole.text, text);
    EXPECT_EQ(readSmallFile(path, text.size() - 1).outcome, SmallFile::Outcome::tooLarge);
    EXPECT_EQ(readSmallFile(scratch / "missing", 10).outcome, SmallFile::Outcome::missing);
    // A missing parent folder counts as missing too, not as failed.
    EXPECT_EQ(readSmallFile(scratch / "missing\\inside", 10).outcome, SmallFile::Outcome::missing);
    const SmallFile folder = readSmallFile(scratch.path(), 10);
    EXPECT_EQ(folder.outcome, SmallFile::Outcome::notARegularFile);
    EXPECT_EQ(folder.kind, FileKind::directory);
}

// A named pipe of a single instance: opened by mistake, its one instance
// would be taken, and the client that follows would find it busy.
TEST(SmallFileWindows, LeavesDevicesAndNamedPipesUnopened)
{
    // Pipe names are shared by the whole system; the process id keeps two runs at once from
    // colliding.
    const std::string name = "\\\\.\\pipe\\biorhythm-small-" + std::to_string(::GetCurrentProcessId());
    const std::wstring wideName = *wideFromUtf8(name);
    const HANDLE pipe =
        ::CreateNamedPipeW(wideName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 64, 64, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const SmallFile fromPipe = readSmallFile(name, 100);
    EXPECT_EQ(fromPipe.outcome, SmallFile::Outcome::notARegularFile);
    EXPECT_EQ(fromPipe.kind, FileKind::fifo);
    // Opening to read matches the pipe's outbound direction, so the open succeeds if the single
    // instance is still free.
    const HANDLE client = ::CreateFileW(wideName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(client, INVALID_HANDLE_VALUE) << "the pipe's one instance was taken";
    if (client != INVALID_HANDLE_VALUE) {
        ::CloseHandle(client);
    }
    ::CloseHandle(pipe);

    // Device names are recognised with a folder and an extension around them as well: aux.txt in
    // C:\folder counts as a character device.
    for (const char* device : {"NUL", "CON", "C:\\folder\\aux.txt", "CONIN$"}) {
        const SmallFile found = readSmallFile(device, 100);
        EXPECT_EQ(found.outcome, SmallFile::Outcome::notARegularFile) << device;
        EXPECT_EQ(found.kind, FileKind::characterDevice) << device;
    }
}

// The "bio" file, read by the rules of every system; a device under its
// name is no such file.
TEST(SmallFileWindows, TheBioFileIsReadAndADeviceIsNone)
{
    const WindowsScratch scratch;
    const std::string path = scratch / "Été\\bio";
    // writeWholeFile creates no folders, so the parent has to be made first; an empty string means
    // it worked.
    ASSERT_EQ(makeFolders(parentFolder(path)), "");
    // The literal is split after the byte order mark because a hex escape takes every hex digit
    // that follows: "\xBF9" would be read as one escape. The lines expected below have neither the
    // mark nor the "\r".
    writeWholeFile(path, "\xEF\xBB\xBF"
                         "9-15-73\r\nAda\r\n");
    TextFile file;
    file.open(path);
    EXPECT_EQ(file.readLine(), "9-15-73");
    EXPECT_EQ(file.readLine(), "Ada");
    // A missing file, a device and a folder all end in the same ProgramFailure from open.
    for (const std::string& absent : {scratch / "missing", std::string("NUL"), scratch.path()}) {
        TextFile none;
        EXPECT_THROW(none.open(absent), ProgramFailure) << absent;
    }
}

} // namespace
} // namespace biorhythm
