#include "platform/services/ConsoleStreams.h"

#include "platform/signals/FatalSignals.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX 1
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace biorhythm {

namespace {

UINT codePageFound = 0;

void putBackCodePage()
{
    SetConsoleOutputCP(codePageFound);
}

// Whether the standard handle goes somewhere already: a file, a pipe, a
// console handed over by the parent.
bool handleInUse(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C library's stream and the system's standard handle both on the
// console's output.
void sendToConsole(std::FILE* stream, DWORD which)
{
    std::FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) {
        return;
    }
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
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
    if (found == 0 || found == CP_UTF8 || SetConsoleOutputCP(CP_UTF8) == 0) {
        return;
    }
    codePageFound = found;
    std::atexit(putBackCodePage);
    takeFatalSignals();
    putBackOnSignal(putBackCodePage);
}

void attachParentConsole()
{
    const bool outputInUse = handleInUse(STD_OUTPUT_HANDLE);
    const bool errorInUse = handleInUse(STD_ERROR_HANDLE);
    if ((outputInUse && errorInUse) || AttachConsole(ATTACH_PARENT_PROCESS) == 0) {
        return;
    }
    if (!outputInUse) {
        sendToConsole(stdout, STD_OUTPUT_HANDLE);
    }
    if (!errorInUse) {
        sendToConsole(stderr, STD_ERROR_HANDLE);
    }
}

} // namespace biorhythm
