/*
 * Answers questions about paths with POSIX calls and std::filesystem, reporting a failure as text
 * or a fallback value. A file that is not there is an ordinary answer when looking up and a
 * success when removing.
 */
#include "platform/files/FileNames.h"

#include "platform/files/PosixFileKind.h"
#include "platform/files/SystemError.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace biorhythm {

FileLookup lookUpFile(const std::string& path)
{
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) {
        // stat follows links, so a link that leads nowhere gives ENOENT too and counts as missing.
        if (errno == ENOENT) {
            return FileLookup{};
        }
        return FileLookup{
            .outcome = FileLookup::Outcome::failed, .kind = FileKind::unknown, .reason = systemError(errno)};
    }
    return FileLookup{.outcome = FileLookup::Outcome::found, .kind = fileKindOf(found.st_mode), .reason = {}};
}

bool isFolder(const std::string& path)
{
    struct stat found {};
    return !path.empty() && ::stat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode);
}

std::string removeFile(const std::string& path)
{
    // unlink removes a link itself, not the file it leads to.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return systemError(errno);
    }
    return {};
}

std::string makeFolders(const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    std::error_code error;
    // With an error_code a failure is reported, not thrown; folders already there are no error.
    std::filesystem::create_directories(path, error);
    return error ? error.message() : std::string();
}

std::string currentFolder()
{
    std::error_code unknown;
    const std::filesystem::path here = std::filesystem::current_path(unknown);
    return unknown ? std::string(".") : here.string();
}

} // namespace biorhythm
