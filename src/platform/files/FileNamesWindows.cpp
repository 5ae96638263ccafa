/*
 * Answers questions about paths through the wide-character Windows calls, reporting a path that
 * does not convert from UTF-8 as an invalid name. isFolder rests on lookUpFile, and makeFolders
 * uses isFolder both to end its recursion and to judge a failed creation.
 */
#include "platform/files/FileNames.h"

#include "platform/files/SystemError.h"
#include "platform/files/WindowsDeviceNames.h"
#include "platform/text/WideText.h"

#include <windows.h>

namespace biorhythm {

namespace {

FileLookup failedLookup(DWORD error)
{
    // A missing folder on the way gives the second code, so both mean that nothing is there.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return FileLookup{};
    }
    return FileLookup{
        .outcome = FileLookup::Outcome::failed, .kind = FileKind::unknown, .reason = windowsErrorText(error)};
}

} // namespace

FileLookup lookUpFile(const std::string& path)
{
    // Devices are settled first, as the attributes below only tell a directory from a regular
    // file.
    if (const std::optional<FileKind> device = windowsDeviceKind(path)) {
        return FileLookup{.outcome = FileLookup::Outcome::found, .kind = *device, .reason = {}};
    }
    const std::optional<std::wstring> wide = wideFromUtf8(path);
    if (!wide) {
        return failedLookup(ERROR_INVALID_NAME);
    }
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return failedLookup(::GetLastError());
    }
    const FileKind kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory : FileKind::regular;
    return FileLookup{.outcome = FileLookup::Outcome::found, .kind = kind, .reason = {}};
}

bool isFolder(const std::string& path)
{
    const FileLookup found = lookUpFile(path);
    return found.outcome == FileLookup::Outcome::found && found.kind == FileKind::directory;
}

std::string removeFile(const std::string& path)
{
    const std::optional<std::wstring> wide = wideFromUtf8(path);
    if (!wide) {
        return windowsErrorText(ERROR_INVALID_NAME);
    }
    if (::DeleteFileW(wide->c_str()) == 0) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return windowsErrorText(error);
        }
    }
    return {};
}

// Each missing folder from the top down; one that is there (or a drive, or
// a share's name, which cannot be made) is passed by.
std::string makeFolders(const std::string& path)
{
    if (path.empty() || isFolder(path)) {
        return {};
    }
    const std::string parent = parentFolder(path);
    // parentFolder gives a root such as "\" back unchanged, so without the second test the
    // recursion might not end.
    if (!parent.empty() && parent != path) {
        if (std::string failure = makeFolders(parent); !failure.empty()) {
            return failure;
        }
    }
    const std::optional<std::wstring> wide = wideFromUtf8(path);
    if (!wide) {
        return windowsErrorText(ERROR_INVALID_NAME);
    }
    if (::CreateDirectoryW(wide->c_str(), nullptr) == 0) {
        // The code is read before isFolder makes calls that could overwrite it.
        const DWORD error = ::GetLastError();
        // For "a\b\" the recursion has already made "a\b", so finding the folder there is a
        // success; a file holding the name is still a failure.
        if (error != ERROR_ALREADY_EXISTS || !isFolder(path)) {
            return windowsErrorText(error);
        }
    }
    return {};
}

std::string currentFolder()
{
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return ".";
    }
    std::wstring folder(needed, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(needed, folder.data());
    // needed counts the terminating null and a successful length does not: "C:\work" needs 8 and
    // gives 7. A larger result means the current folder changed to a longer one between the calls.
    if (length == 0 || length >= needed) {
        return ".";
    }
    folder.resize(length);
    return utf8FromWide(folder);
}

} // namespace biorhythm
