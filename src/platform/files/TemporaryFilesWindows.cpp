#include "platform/files/TemporaryFiles.h"

#include "platform/files/FileNames.h"
#include "platform/text/WideText.h"

#include <windows.h>

#include <limits>

namespace biorhythm {

namespace {

// A process number no process has: OpenProcess calls one that is not
// there an invalid parameter. Any other failure (no right to look at it)
// means it is there.
bool processGone(std::uint64_t process)
{
    if (process > std::numeric_limits<DWORD>::max()) {
        return false;
    }
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (handle != nullptr) {
        ::CloseHandle(handle);
        return false;
    }
    return ::GetLastError() == ERROR_INVALID_PARAMETER;
}

// Removes the file at `path` if nobody holds it open: its writer holds it
// without sharing writing or removal, which is Windows' lock, so that it
// cannot be opened here with no sharing at all while it is written.
void removeIfUnheld(const std::wstring& path)
{
    const HANDLE file = ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    FILE_DISPOSITION_INFO removal{};
    removal.DeleteFile = TRUE;
    ::SetFileInformationByHandle(file, FileDispositionInfo, &removal, sizeof removal);
    ::CloseHandle(file);
}

} // namespace

void removeAbandonedTemporaryFiles(const std::string& directory)
{
    const std::string folder = directory.empty() ? std::string() : pathIn(directory, "");
    const std::optional<std::wstring> pattern = wideFromUtf8(folder + ".biorhythm-*.tmp");
    if (!pattern) {
        return;
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    const DWORD self = ::GetCurrentProcessId();
    do {
        // Only a plain file: a folder or a link under such a name is not one
        // this program made.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            continue;
        }
        const std::optional<std::uint64_t> writer = temporaryFileWriter(utf8FromWide(found.cFileName));
        if (writer && *writer != self && processGone(*writer)) {
            if (const std::optional<std::wstring> path = wideFromUtf8(folder + utf8FromWide(found.cFileName))) {
                removeIfUnheld(*path);
            }
        }
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
}

} // namespace biorhythm
