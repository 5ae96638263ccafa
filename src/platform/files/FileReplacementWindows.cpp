#include "platform/files/FileReplacement.h"

#include "platform/files/FileNames.h"
#include "platform/files/SystemError.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/files/WindowsDeviceNames.h"
#include "platform/text/WideText.h"

#include "platform/signals/FatalSignals.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

namespace biorhythm {

struct FileReplacement::SystemFile {
    std::wstring target;
    std::wstring temporary;
    std::string temporaryText;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool replacing = false;
};

namespace {

// The name a new file takes in `folder`, its X replaced by random letters.
std::string temporaryName(const std::string& folder)
{
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string name = temporaryFileTemplate(folder, ::GetCurrentProcessId());
    const std::size_t first = name.rfind("XXXXXX");
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (std::size_t index = first; index < first + 6; ++index) {
        name[index] = letters[pick(random)];
    }
    return name;
}

// Makes the new file beside `target`: hidden while it is written (as the
// dot before its name hides it on Linux), and never over a file that is
// there. It is held open for writing, which is Windows' lock: no other run
// can open it with no sharing, as it must to take it for abandoned. It is
// shared for removal, so that a fatal signal's handler can remove it while
// it is open. The error code when it cannot.
DWORD openTemporary(FileReplacement::SystemFile& file, const std::string& folder)
{
    removeAbandonedTemporaryFiles(folder);
    const std::string prefix = folder.empty() ? std::string() : pathIn(folder, "");
    constexpr int attemptLimit = 100;
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        std::string path = temporaryName(prefix);
        const std::optional<std::wstring> wide = wideFromUtf8(path);
        if (!wide) {
            return ERROR_INVALID_NAME;
        }
        // A fatal signal from here on removes the new file: none can come
        // between its making and its registration.
        const FatalSignalsHeld held;
        const HANDLE handle = ::CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            return error;
        }
        removeFileOnSignal(path);
        file.temporary = *wide;
        file.temporaryText = std::move(path);
        file.handle = handle;
        file.replacing = true;
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_EXISTS;
}

// The new file shows once it has its name: the hidden attribute it was made
// with goes before it takes it.
DWORD unhide(HANDLE handle)
{
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) == 0) {
        return ::GetLastError();
    }
    basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN);
    if (basic.FileAttributes == 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0 ? ERROR_SUCCESS
                                                                                          : ::GetLastError();
}

// A device or named pipe at `path`, opened to write where it is, as a
// shell's ">" would.
HANDLE openInPlace(const std::wstring& path)
{
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

FileReplacement::FileReplacement(const std::string& path, OtherFiles others)
    : shownPath_(shownPath(path)), file_(std::make_unique<SystemFile>())
{
    const std::optional<std::wstring> wide = wideFromUtf8(path);
    if (!wide) {
        throwOpenFailure(windowsErrorText(ERROR_INVALID_NAME));
    }
    if (const std::optional<FileKind> device = windowsDeviceKind(path)) {
        if (others == OtherFiles::refused) {
            refuse(fileKindName(*device));
        }
        file_->handle = openInPlace(*wide);
        if (file_->handle == INVALID_HANDLE_VALUE) {
            throwOpenFailure(windowsErrorText(::GetLastError()));
        }
        return;
    }
    const FileLookup found = lookUpFile(path);
    if (found.outcome == FileLookup::Outcome::found && found.kind != FileKind::regular) {
        if (others == OtherFiles::refused) {
            refuse(fileKindName(found.kind));
        }
        throwOpenFailure("it is " + fileKindName(found.kind));
    }
    file_->target = *wide;
    if (const DWORD error = openTemporary(*file_, parentFolder(path)); error != ERROR_SUCCESS) {
        throwOpenFailure(windowsErrorText(error));
    }
}

FileReplacement::FileReplacement(const NewFileIn& place)
    : shownPath_(shownPath(place.directory)), file_(std::make_unique<SystemFile>())
{
    if (const DWORD error = openTemporary(*file_, place.directory); error != ERROR_SUCCESS) {
        throwOpenFailure(windowsErrorText(error));
    }
}

FileReplacement::~FileReplacement()
{
    if (file_->handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file_->handle);
    }
    if (file_->replacing) {
        ::DeleteFileW(file_->temporary.c_str());
        forgetFileForSignals();
    }
}

void FileReplacement::write(std::span<const std::uint8_t> bytes)
{
    // WriteFile takes at most 4 GiB at a time; a picture is far smaller,
    // but the bound costs nothing.
    constexpr std::size_t largestWrite = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const auto size = static_cast<DWORD>(std::min(bytes.size(), largestWrite));
        DWORD written = 0;
        if (::WriteFile(file_->handle, bytes.data(), size, &written, nullptr) == 0) {
            fail(windowsErrorText(::GetLastError()));
        }
        if (written == 0) {
            fail(windowsErrorText(ERROR_DISK_FULL));
        }
        bytes = bytes.subspan(written);
    }
}

// Unlike on Linux, the new file is forced to the disk before it takes the
// name: NTFS may otherwise show an empty file under the name after a crash,
// where the old one was whole.
void FileReplacement::finishWriting()
{
    const HANDLE handle = std::exchange(file_->handle, INVALID_HANDLE_VALUE);
    DWORD error = ERROR_SUCCESS;
    if (file_->replacing) {
        error = unhide(handle);
        if (error == ERROR_SUCCESS && ::FlushFileBuffers(handle) == 0) {
            error = ::GetLastError();
        }
    }
    if (::CloseHandle(handle) == 0 && error == ERROR_SUCCESS) {
        error = ::GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        fail(windowsErrorText(error));
    }
}

// MoveFileExW with replacing puts the new file at the path in one step (a
// rename over the old file on NTFS), so the path never lacks a whole file.
// ReplaceFileW would keep the old file's attributes and access list, but it
// works in steps, and a failure part of the way leaves the path empty
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT): the new file takes the folder's
// inherited access list, as any new file there does.
void FileReplacement::commit()
{
    finishWriting();
    if (!file_->replacing) {
        return;
    }
    if (::MoveFileExW(file_->temporary.c_str(), file_->target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        == 0) {
        fail(windowsErrorText(::GetLastError()));
    }
    forgetFileForSignals();
    file_->replacing = false;
}

std::string FileReplacement::newFileFolder() const
{
    return file_->temporaryText.substr(0, file_->temporaryText.find_last_of("\\/") + 1);
}

// Moving without replacing fails when the name is taken: no file of anyone
// else's is touched, and no name need be reserved first.
FileReplacement::NameTaking FileReplacement::takeFreeName(const std::string& candidate)
{
    const std::optional<std::wstring> wide = wideFromUtf8(candidate);
    if (!wide) {
        fail(windowsErrorText(ERROR_INVALID_NAME));
    }
    if (::MoveFileExW(file_->temporary.c_str(), wide->c_str(), MOVEFILE_WRITE_THROUGH) == 0) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return NameTaking::alreadyTaken;
        }
        fail(windowsErrorText(error));
    }
    forgetFileForSignals();
    file_->replacing = false;
    return NameTaking::taken;
}

} // namespace biorhythm
