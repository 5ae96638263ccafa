#include "platform/files/TemporaryFiles.h"

#include "platform/files/PosixTemporaryFile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

bool processExists(pid_t process)
{
    // EPERM: it exists, and belongs to someone else.
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

// Removes the file `name` in the open directory if it is a regular file of
// this user's that nobody holds locked. Where the file system keeps no
// locks, the process number alone decides.
void removeIfUnlocked(int directory, const char* name)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // A file made with the permissions of one it replaced may be
    // write-only; a lock can be taken through either.
    int file = ::openat(directory, name, O_RDONLY | flags);
    if (file < 0 && errno == EACCES) {
        file = ::openat(directory, name, O_WRONLY | flags);
    }
    if (file < 0) {
        return;
    }
    struct stat found {};
    if (::fstat(file, &found) == 0 && S_ISREG(found.st_mode) && found.st_uid == ::geteuid()
        && (::flock(file, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)) {
        ::unlinkat(directory, name, 0);
    }
    ::close(file);
}

} // namespace

int makeTemporaryFile(const std::string& directory, std::string& path)
{
    const std::string folder = directory.empty() || directory.ends_with('/') ? directory : directory + "/";
    path = temporaryFileTemplate(folder, static_cast<std::uint64_t>(::getpid()));
    constexpr int suffixLength = 4; // ".tmp"
    const int descriptor = ::mkostemps(path.data(), suffixLength, O_CLOEXEC);
    if (descriptor >= 0) {
        // Where the file system keeps no locks, a later run goes by the
        // process number alone.
        ::flock(descriptor, LOCK_EX | LOCK_NB);
    }
    return descriptor;
}

void removeAbandonedTemporaryFiles(const std::string& directory)
{
    // The folder's names read straight into a buffer on the stack, not
    // through opendir's, which comes from the heap: this runs before every
    // write, and almost always finds nothing, so the process number is
    // asked for only once a name matches.
    const int folder =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    alignas(dirent64) std::array<char, 4096> names; // filled by each getdents64 before it is read
    std::optional<pid_t> self;
    for (;;) {
        const ssize_t filled = ::getdents64(folder, names.data(), names.size());
        if (filled <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < filled;) {
            const auto* const entry = reinterpret_cast<const dirent64*>(names.data() + offset);
            offset += entry->d_reclen;
            const std::optional<std::uint64_t> writer = temporaryFileWriter(entry->d_name);
            // A number no process can have is no process's.
            if (!writer || *writer > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) {
                continue;
            }
            if (!self) {
                self = ::getpid();
            }
            const auto process = static_cast<pid_t>(*writer);
            if (process != *self && !processExists(process)) {
                removeIfUnlocked(folder, entry->d_name);
            }
        }
    }
    ::close(folder);
}

} // namespace biorhythm
