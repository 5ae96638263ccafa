/*
 * Checks the Windows console in two settings. With a file as input and a pipe as output, it must
 * write plain UTF-8 lines and treat the input as a key already there. On a real console, it must
 * notice a key press without taking it, and put the input mode back afterwards; those tests queue
 * key events themselves and are skipped where there is no console.
 */
#include "platform/window/TerminalConsole.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
// Keeps windows.h from defining min and max as macros, which would break std::min and std::max.
#define NOMINMAX 1
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <array>
#include <string>

namespace biorhythm {
namespace {

// What the console wrote into a pipe: everything in it once the console is
// done.
class OutputPipe {
public:
    // Binary mode keeps each line end a single \n. The tests read the pipe only after the console
    // has written, so the output has to fit in its buffer.
    OutputPipe()
    {
        std::array<int, 2> ends{-1, -1};
        if (_pipe(ends.data(), 4096, _O_BINARY) == 0) {
            readEnd_ = ends[0];
            writeEnd_ = ends[1];
        }
    }
    ~OutputPipe()
    {
        _close(readEnd_);
        closeWriteEnd();
    }
    // A copy would close the same descriptors a second time.
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    int writeEnd() const { return writeEnd_; }
    // The write end is closed first, or the last _read would wait for more instead of reporting
    // the end. Nothing can be written to the pipe afterwards, so call this when the console is
    // done.
    std::string written()
    {
        closeWriteEnd();
        std::string text;
        std::array<char, 256> buffer{};
        int count = 0;
        while ((count = _read(readEnd_, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    // The -1 marks the end as closed, since both written() and the destructor come through here.
    void closeWriteEnd()
    {
        if (writeEnd_ >= 0) {
            _close(writeEnd_);
            writeEnd_ = -1;
        }
    }
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

// An input that is a file, not a console.
class FileInput {
public:
    FileInput()
    {
        std::string folder(MAX_PATH + 1, '\0');
        // The call returns the length without the terminator, so this cuts the buffer to the path
        // itself, which already ends in a backslash.
        folder.resize(GetTempPathA(static_cast<DWORD>(folder.size()), folder.data()));
        path_ = folder + "biorhythm-console-input";
        descriptor_ = _open(path_.c_str(), _O_RDWR | _O_CREAT | _O_BINARY, 0600);
    }
    ~FileInput()
    {
        // Closed before the deletion, because Windows does not remove a file that is still open
        // this way.
        _close(descriptor_);
        DeleteFileA(path_.c_str());
    }
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;
    int descriptor() const { return descriptor_; }

private:
    std::string path_;
    int descriptor_ = -1;
};

TEST(TerminalConsoleWindows, WritesPlainLinesOfUtf8WhereTheOutputIsNoConsole)
{
    const FileInput input;
    OutputPipe output;
    {
        TerminalConsole console(input.descriptor(), output.writeEnd());
        console.clear();
        console.moveCursor(5, 10);
        console.print("This program");
        console.moveCursor(7, 10);
        // Bytes of the program's character set must come out as UTF-8: 0x82 as \xC3\xA9, for
        // instance, and code 0 as a space. The null is added separately because a string made from
        // a literal stops at the first one.
        console.print(std::string("Go \x1a\x1b \x82\xC4\x01\xFA") + '\0' + "!");
        console.endLine();
        console.restore();
    }
    // Clearing and the cursor's columns leave no trace; the second move shows as one line end,
    // though it skips a row.
    EXPECT_EQ(output.written(), "This program\nGo \xE2\x86\x92\xE2\x86\x90 \xC3\xA9\xE2\x94\x80\xE2\x98\xBA"
                                "\xC2\xB7 !\n");
}

TEST(TerminalConsoleWindows, InputThatIsNoConsoleCountsAsAKeyOnceThePromptIsOut)
{
    const FileInput input;
    OutputPipe output;
    TerminalConsole console(input.descriptor(), output.writeEnd());
    console.print("Press any key");
    EXPECT_TRUE(console.keyWaiting());
    console.restore();
    EXPECT_EQ(output.written(), "Press any key");
}

// The console the tests run on (under Wine, a terminal's).
class OnTheConsole : public testing::Test {
protected:
    // Stores the mode as found, for TearDown and the tests to compare with, and drops waiting
    // events so that only queued ones count.
    void SetUp() override
    {
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        if (GetConsoleMode(input_, &found_) == 0) {
            GTEST_SKIP() << "no console to watch for keys";
        }
        FlushConsoleInputBuffer(input_);
    }
    // Runs after a failed test too, so neither queued keys nor a changed mode reach the next one.
    void TearDown() override
    {
        FlushConsoleInputBuffer(input_);
        SetConsoleMode(input_, found_);
    }

    DWORD mode() const
    {
        DWORD now = 0;
        GetConsoleMode(input_, &now);
        return now;
    }
    // Puts one key event into the real input buffer, as if it had been typed; a press and its
    // release are separate events.
    void queue(WORD virtualKey, wchar_t character, bool down) const
    {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
        record.Event.KeyEvent.uChar.UnicodeChar = character;
        DWORD written = 0;
        WriteConsoleInputW(input_, &record, 1, &written);
    }
    DWORD waitingEvents() const
    {
        DWORD count = 0;
        GetNumberOfConsoleInputEvents(input_, &count);
        return count;
    }

    HANDLE input_ = INVALID_HANDLE_VALUE;
    DWORD found_ = 0;
};

TEST_F(OnTheConsole, WatchesForAKeyPressWithoutTakingIt)
{
    OutputPipe output;
    TerminalConsole console(TerminalConsole::standardInput, output.writeEnd());
    EXPECT_FALSE(console.keyWaiting());
    EXPECT_EQ(mode() & static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u)
        << "a key must count before Enter, and not show";
    EXPECT_NE(mode() & static_cast<DWORD>(ENABLE_PROCESSED_INPUT), 0u) << "Ctrl+C must still end the program";

    // A modifier alone and a key's release are no key press.
    queue(VK_SHIFT, L'\0', true);
    queue('Y', L'y', false);
    EXPECT_FALSE(console.keyWaiting());
    queue('Y', L'y', true);
    EXPECT_TRUE(console.keyWaiting());
    EXPECT_TRUE(console.keyWaiting()) << "the key stays waiting";
    // Three events were queued: the Shift press and the release of Y are gone, the press of Y
    // remains.
    EXPECT_EQ(waitingEvents(), 1u) << "only the events before the key press are taken";

    console.restore();
    EXPECT_EQ(mode(), found_);
}

TEST_F(OnTheConsole, LeavesTheConsoleAsFoundWhenDestroyed)
{
    OutputPipe output;
    {
        TerminalConsole console(TerminalConsole::standardInput, output.writeEnd());
        EXPECT_FALSE(console.keyWaiting());
        // Without a changed mode here, the comparison after the block would prove nothing.
        // restore() is not called, so the destructor alone has to do it.
        ASSERT_NE(mode(), found_);
    }
    EXPECT_EQ(mode(), found_);
}

} // namespace
} // namespace biorhythm
