#include "platform/services/ConsoleStreams.h"

#include "platform/signals/FatalSignals.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX 1
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace biorhythm {

namespace {

UINT codePageFound = 0;

// Called by a fatal signal's ending, on its own thread: the streams' locks
// may be held by another, so nothing is flushed.
void putBackCodePage()
{
    SetConsoleOutputCP(codePageFound);
}

// At the program's end the streams are flushed only after this: what they
// still hold goes out first, read as UTF-8.
void flushAndPutBackCodePage()
{
    std::fflush(stdout);
    std::fflush(stderr);
    putBackCodePage();
}

bool isConsole(DWORD which)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// The C library hands a console in text mode each character converted by
// its own locale, and an unbuffered stream each byte in a call of its own,
// which the console decodes alone: either way a character of more than one
// byte arrives broken. In binary mode, fully buffered, the bytes go whole
// to the console, which reads them in its code page, and every message is
// flushed once it is written (a console takes a line feed alone for a new
// line).
void writeWholeBytes(std::FILE* stream, DWORD which)
{
    constexpr std::size_t bufferSize = 64 * 1024;
    static std::array<std::array<char, bufferSize>, 2> buffers{};
    if (!isConsole(which)) {
        return;
    }
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, buffers[which == STD_OUTPUT_HANDLE ? 0 : 1].data(), _IOFBF, bufferSize);
}

// Whether the standard handle goes somewhere already: a file, a pipe, a
// console handed over by the parent.
bool handleInUse(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C library's stream and the system's standard handle both on the
// console's input or output.
void sendToConsole(std::FILE* stream, DWORD which)
{
    const bool input = which == STD_INPUT_HANDLE;
    const wchar_t* const device = input ? L"CONIN$" : L"CONOUT$";
    std::FILE* reopened = nullptr;
    if (_wfreopen_s(&reopened, device, input ? L"r" : L"w", stream) != 0) {
        return;
    }
    const HANDLE console = CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        SetStdHandle(which, console);
    }
}

} // namespace

void showUtf8OnConsole()
{
    const UINT found = GetConsoleOutputCP();
    // Zero where the program has no console.
    if (found == 0) {
        return;
    }
    writeWholeBytes(stdout, STD_OUTPUT_HANDLE);
    writeWholeBytes(stderr, STD_ERROR_HANDLE);
    if (found == CP_UTF8 || SetConsoleOutputCP(CP_UTF8) == 0) {
        return;
    }
    codePageFound = found;
    std::atexit(flushAndPutBackCodePage);
    takeFatalSignals();
    putBackOnSignal(putBackCodePage);
}

void attachParentConsole()
{
    const bool inputInUse = handleInUse(STD_INPUT_HANDLE);
    const bool outputInUse = handleInUse(STD_OUTPUT_HANDLE);
    const bool errorInUse = handleInUse(STD_ERROR_HANDLE);
    if ((inputInUse && outputInUse && errorInUse) || AttachConsole(ATTACH_PARENT_PROCESS) == 0) {
        return;
    }
    // The display-failure screen waits for a key there.
    if (!inputInUse) {
        sendToConsole(stdin, STD_INPUT_HANDLE);
    }
    if (!outputInUse) {
        sendToConsole(stdout, STD_OUTPUT_HANDLE);
    }
    if (!errorInUse) {
        sendToConsole(stderr, STD_ERROR_HANDLE);
    }
}

} // namespace biorhythm
