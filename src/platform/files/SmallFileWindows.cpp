/*
 * Reads a small regular file whole through the Windows API, reporting every result, failures
 * included, as a SmallFile. The path passes three checks, by its name, by a lookup and by the
 * opened handle, and readOpened runs only when none of them finds something other than a regular
 * file. The helpers at the top build the results, and Handle closes the file on every return.
 */
#include "platform/files/SmallFile.h"

#include "platform/files/FileNames.h"
#include "platform/files/SystemError.h"
#include "platform/files/WindowsDeviceNames.h"
#include "platform/text/WideText.h"

#include <windows.h>

#include <array>

namespace biorhythm {

namespace {

SmallFile withOutcome(SmallFile::Outcome outcome)
{
    SmallFile file;
    file.outcome = outcome;
    return file;
}

SmallFile failedOrMissing(DWORD error)
{
    // A missing folder on the way counts as a missing file; any other error keeps the system's
    // words as its reason.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return withOutcome(SmallFile::Outcome::missing);
    }
    SmallFile file = withOutcome(SmallFile::Outcome::failed);
    file.reason = windowsErrorText(error);
    return file;
}

SmallFile notARegularFile(FileKind kind)
{
    SmallFile file = withOutcome(SmallFile::Outcome::notARegularFile);
    file.kind = kind;
    return file;
}

// What an open handle is: a file on a disk, a device (NUL, a console) or a
// pipe.
FileKind openedKind(HANDLE file)
{
    // A folder is of the disk type as well, so its attributes have to tell it from a file. A
    // handle whose information cannot be had is unknown, which readSmallFile turns away as not
    // regular.
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION information{};
        if (::GetFileInformationByHandle(file, &information) == 0) {
            return FileKind::unknown;
        }
        return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory : FileKind::regular;
    }
    case FILE_TYPE_CHAR:
        return FileKind::characterDevice;
    case FILE_TYPE_PIPE:
        return FileKind::fifo;
    default:
        return FileKind::unknown;
    }
}

// Owns one file handle. Copying is deleted because two owners would close the same handle twice.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

SmallFile readOpened(HANDLE file, std::size_t largestSize)
{
    SmallFile read = withOutcome(SmallFile::Outcome::read);
    std::array<char, 4096> buffer{};
    for (;;) {
        DWORD count = 0;
        if (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) == 0) {
            return failedOrMissing(::GetLastError());
        }
        // At the end of the file ReadFile succeeds with a count of 0, so this is the normal way
        // out, and an empty file gives empty text.
        if (count == 0) {
            return read;
        }
        read.text.append(buffer.data(), count);
        // With a limit of 4096, a file of 4096 bytes is read whole; one of 4097 is given up after
        // the second piece, and what was read is dropped.
        if (read.text.size() > largestSize) {
            return withOutcome(SmallFile::Outcome::tooLarge);
        }
    }
}

} // namespace

// A device or a named pipe is known by its name, and never opened: a pipe
// would be connected to, and a console read from. What the name leaves
// open is looked at before and after it is opened, as on Linux.
SmallFile readSmallFile(const std::string& path, std::size_t largestSize)
{
    if (const std::optional<FileKind> device = windowsDeviceKind(path)) {
        return notARegularFile(*device);
    }
    const FileLookup found = lookUpFile(path);
    if (found.outcome == FileLookup::Outcome::missing) {
        return withOutcome(SmallFile::Outcome::missing);
    }
    // A lookup that ended neither as missing nor as found goes on to the open, whose own error
    // then gives the reason.
    if (found.outcome == FileLookup::Outcome::found && found.kind != FileKind::regular) {
        return notARegularFile(found.kind);
    }
    const std::optional<std::wstring> wide = wideFromUtf8(path);
    if (!wide) {
        // This code is not one of the two that mean missing, so a path that cannot be converted is
        // reported as failed, with a reason.
        return failedOrMissing(ERROR_INVALID_NAME);
    }
    // Sharing everything lets other programs go on reading, writing, renaming or deleting the file
    // while it is read here. OPEN_EXISTING never creates it.
    const Handle file(::CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return failedOrMissing(::GetLastError());
    }
    if (const FileKind kind = openedKind(file.get()); kind != FileKind::regular) {
        return notARegularFile(kind);
    }
    return readOpened(file.get(), largestSize);
}

} // namespace biorhythm
