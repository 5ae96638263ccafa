#include "platform/signals/FatalSignals.h"

#include "platform/text/WideText.h"

#include <windows.h>

#include <mutex>
#include <optional>
#include <vector>

namespace biorhythm {

namespace {

// The statuses a shell gives a program ended by the signal each console
// event stands for: SIGHUP 1, SIGINT 2, SIGQUIT 3, plus 128.
constexpr UINT hangUpStatus = 128 + 1;
constexpr UINT interruptStatus = 128 + 2;
constexpr UINT quitStatus = 128 + 3;

// The console's events come on a thread of the system's own, which takes
// this lock before it looks at anything below and never gives it back: a
// FatalSignalsHeld holds it, so that a file is never made without being
// registered, and every registration takes it, so that the handler never
// sees one half made.
std::recursive_mutex& registrationLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<PutBackForSignals> keptPutBacks;
std::optional<std::wstring> keptFile;
std::optional<std::wstring> reservedName;
FileIdentity reservedIdentity{};

// No path is kept empty: the file is then forgotten.
std::optional<std::wstring> widePath(const std::string& path)
{
    return path.empty() ? std::nullopt : wideFromUtf8(path);
}

// Whether the reserved name still holds the empty file that reserved it.
bool stillReserved()
{
    const HANDLE file =
        CreateFileW(reservedName->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION found{};
    const bool known = GetFileInformationByHandle(file, &found) != 0;
    CloseHandle(file);
    const FileIdentity identity{.volume = found.dwVolumeSerialNumber,
                                .file =
                                    (static_cast<std::uint64_t>(found.nFileIndexHigh) << 32U) | found.nFileIndexLow};
    return known && identity == reservedIdentity;
}

std::optional<UINT> statusFor(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return interruptStatus;
    case CTRL_BREAK_EVENT:
        return quitStatus;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        return hangUpStatus;
    default:
        return std::nullopt;
    }
}

// Ends the process at once, as _exit does on POSIX systems: the other
// threads are stopped where they are, and nothing is flushed or destroyed.
BOOL WINAPI endOnConsoleEvent(DWORD event)
{
    const std::optional<UINT> status = statusFor(event);
    if (!status) {
        return FALSE;
    }
    registrationLock().lock();
    if (keptFile) {
        DeleteFileW(keptFile->c_str());
    }
    if (reservedName && stillReserved()) {
        DeleteFileW(reservedName->c_str());
    }
    for (const PutBackForSignals putBack : keptPutBacks) {
        putBack();
    }
    TerminateProcess(GetCurrentProcess(), *status);
    return TRUE;
}

} // namespace

// A handler added twice would be called twice; the system calls the last
// added first, so once is enough. Ctrl+C ignored by the parent (as a
// program started with CREATE_NEW_PROCESS_GROUP has it) stays ignored.
void takeFatalSignals()
{
    static std::once_flag taken;
    std::call_once(taken, [] { SetConsoleCtrlHandler(endOnConsoleEvent, TRUE); });
}

void putBackOnSignal(PutBackForSignals putBack)
{
    const std::scoped_lock held(registrationLock());
    forgetPutBackForSignals(putBack);
    keptPutBacks.push_back(putBack);
}

void forgetPutBackForSignals(PutBackForSignals putBack)
{
    const std::scoped_lock held(registrationLock());
    std::erase(keptPutBacks, putBack);
}

void removeFileOnSignal(const std::string& path)
{
    const std::scoped_lock held(registrationLock());
    keptFile = widePath(path);
    reservedName.reset();
}

void removeReservedNameOnSignal(const std::string& path, FileIdentity identity)
{
    const std::scoped_lock held(registrationLock());
    reservedName = widePath(path);
    reservedIdentity = identity;
}

void forgetReservedNameForSignals()
{
    const std::scoped_lock held(registrationLock());
    reservedName.reset();
}

void forgetFileForSignals()
{
    const std::scoped_lock held(registrationLock());
    keptFile.reset();
    reservedName.reset();
}

FatalSignalsHeld::FatalSignalsHeld()
{
    registrationLock().lock();
}

FatalSignalsHeld::~FatalSignalsHeld()
{
    registrationLock().unlock();
}

} // namespace biorhythm
