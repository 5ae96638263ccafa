#include "platform/window/TerminalConsole.h"

#include "platform/signals/FatalSignals.h"
#include "platform/text/WideText.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <string>

namespace biorhythm {

namespace {

// How long one look for a key waits, so that the caller's loop sleeps
// instead of spinning.
constexpr std::chrono::milliseconds keyPollTime{50};

// The mode a console event puts back: only one console has its input
// changed at a time.
HANDLE inputForSignals = INVALID_HANDLE_VALUE;
DWORD modeForSignals = 0;

void putBackConsoleInput()
{
    SetConsoleMode(inputForSignals, modeForSignals);
}

HANDLE handleOf(int descriptor)
{
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(handle);
}

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool isModifier(WORD virtualKey)
{
    constexpr std::array<WORD, 8> modifiers{VK_SHIFT,   VK_CONTROL, VK_MENU, VK_CAPITAL,
                                            VK_NUMLOCK, VK_SCROLL,  VK_LWIN, VK_RWIN};
    return std::ranges::find(modifiers, virtualKey) != modifiers.end();
}

// A key pressed, as a terminal would pass it on: not its release, not a
// modifier alone, nor the mouse, focus or size events a console also queues.
bool isKeyPress(const INPUT_RECORD& record)
{
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0
           && !isModifier(record.Event.KeyEvent.wVirtualKeyCode);
}

class WindowsTerminal final : public TerminalConsole::Terminal {
public:
    WindowsTerminal(int inputDescriptor, int outputDescriptor)
        : input_(handleOf(inputDescriptor)), output_(handleOf(outputDescriptor)), outputIsConsole_(isConsole(output_))
    {
    }
    WindowsTerminal(const WindowsTerminal&) = delete;
    WindowsTerminal& operator=(const WindowsTerminal&) = delete;
    ~WindowsTerminal() override = default;

    bool outputIsTerminal() const override { return outputIsConsole_; }
    void clear() override;
    void moveCursor(int row, int column) override;
    void write(std::string_view text) override { pendingOutput_ += text; }
    void flush() override;
    bool keyWaiting() override;
    void restore() override;

private:
    bool enterKeyMode();
    bool keyPressQueued();

    HANDLE input_;
    HANDLE output_;
    bool outputIsConsole_;
    std::string pendingOutput_;
    DWORD savedMode_ = 0;
    bool consoleChanged_ = false;
};

// The console's whole buffer blanked in its present colours, the cursor at
// the top left.
void WindowsTerminal::clear()
{
    flush();
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    if (GetConsoleScreenBufferInfo(output_, &buffer) == 0) {
        return;
    }
    const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(buffer.dwSize.Y);
    DWORD done = 0;
    FillConsoleOutputCharacterW(output_, L' ', cells, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(output_, buffer.wAttributes, cells, COORD{0, 0}, &done);
    SetConsoleCursorPosition(output_, COORD{0, 0});
}

// Rows and columns count from 1, as the terminal's controls do; the
// console's from 0, within its window.
void WindowsTerminal::moveCursor(int row, int column)
{
    flush();
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    if (GetConsoleScreenBufferInfo(output_, &buffer) == 0) {
        return;
    }
    const auto within = [](int place, SHORT size) {
        return static_cast<SHORT>(std::clamp(place - 1, 0, std::max(0, static_cast<int>(size) - 1)));
    };
    SetConsoleCursorPosition(output_, COORD{within(column, buffer.dwSize.X),
                                            static_cast<SHORT>(buffer.srWindow.Top + within(row, buffer.dwSize.Y))});
}

void WindowsTerminal::flush()
{
    if (pendingOutput_.empty()) {
        return;
    }
    if (outputIsConsole_) {
        // UTF-16, for the console to show whatever its code page.
        const std::wstring wide = shownWideFromUtf8(pendingOutput_);
        DWORD written = 0;
        WriteConsoleW(output_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else if (output_ != INVALID_HANDLE_VALUE) {
        std::size_t written = 0;
        while (written < pendingOutput_.size()) {
            DWORD count = 0;
            const auto piece = static_cast<DWORD>(std::min<std::size_t>(pendingOutput_.size() - written, INT_MAX));
            if (WriteFile(output_, pendingOutput_.data() + written, piece, &count, nullptr) == 0 || count == 0) {
                break;
            }
            written += count;
        }
    }
    pendingOutput_.clear();
}

bool WindowsTerminal::keyWaiting()
{
    if (!isConsole(input_)) {
        return true;
    }
    if (!enterKeyMode()) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + keyPollTime;
    while (!keyPressQueued()) {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (remaining <= 0 || WaitForSingleObject(input_, static_cast<DWORD>(remaining)) != WAIT_OBJECT_0) {
            return false;
        }
    }
    return true;
}

// Looks at what the console holds without taking a key press: the events
// before the first, which no one reads, are taken away, so that a later
// wait does not end on them at once again.
bool WindowsTerminal::keyPressQueued()
{
    std::array<INPUT_RECORD, 16> records{};
    while (true) {
        DWORD count = 0;
        if (PeekConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count) == 0 || count == 0) {
            return false;
        }
        const auto press = std::find_if(records.begin(), records.begin() + count, isKeyPress);
        if (press != records.begin() + count) {
            DWORD taken = 0;
            const auto before = static_cast<DWORD>(press - records.begin());
            if (before > 0) {
                ReadConsoleInputW(input_, records.data(), before, &taken);
            }
            return true;
        }
        DWORD taken = 0;
        ReadConsoleInputW(input_, records.data(), count, &taken);
    }
}

void WindowsTerminal::restore()
{
    if (!consoleChanged_) {
        return;
    }
    SetConsoleMode(input_, savedMode_);
    forgetPutBackForSignals(putBackConsoleInput);
    consoleChanged_ = false;
}

// Without line input each key counts as it is pressed; without echo it
// stays off the screen. Ctrl+C still goes to the program's handler.
bool WindowsTerminal::enterKeyMode()
{
    if (consoleChanged_) {
        return true;
    }
    DWORD original = 0;
    if (GetConsoleMode(input_, &original) == 0) {
        return false;
    }
    savedMode_ = original;
    takeFatalSignals();
    forgetPutBackForSignals(putBackConsoleInput);
    inputForSignals = input_;
    modeForSignals = original;
    putBackOnSignal(putBackConsoleInput);
    const DWORD keyMode =
        (original & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) | ENABLE_PROCESSED_INPUT;
    if (SetConsoleMode(input_, keyMode) == 0) {
        forgetPutBackForSignals(putBackConsoleInput);
        return false;
    }
    consoleChanged_ = true;
    return true;
}

} // namespace

std::unique_ptr<TerminalConsole::Terminal> TerminalConsole::openTerminal(int inputDescriptor, int outputDescriptor)
{
    return std::make_unique<WindowsTerminal>(inputDescriptor, outputDescriptor);
}

} // namespace biorhythm
