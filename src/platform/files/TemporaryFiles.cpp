#include "platform/files/TemporaryFiles.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

constexpr std::string_view namePrefix = ".biorhythm-";
constexpr std::string_view nameSuffix = ".tmp";
// The letters mkstemp puts in place of XXXXXX.
constexpr std::size_t randomLength = 6;

// The writer's process number, if `name` is a temporary file's name.
std::optional<pid_t> writerOf(std::string_view name)
{
    if (!name.starts_with(namePrefix) || !name.ends_with(nameSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(namePrefix.size());
    name.remove_suffix(nameSuffix.size());
    if (name.size() < randomLength + 2 || name[name.size() - randomLength - 1] != '-') {
        return std::nullopt;
    }
    const std::string_view number = name.substr(0, name.size() - randomLength - 1);
    pid_t process = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), process);
    if (error != std::errc{} || end != number.data() + number.size() || process <= 0) {
        return std::nullopt;
    }
    return process;
}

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
    path = directory;
    if (!path.empty() && !path.ends_with('/')) {
        path.push_back('/');
    }
    path.append(namePrefix);
    path.append(std::to_string(::getpid()));
    path.append("-XXXXXX");
    path.append(nameSuffix);
    const int descriptor = ::mkostemps(path.data(), static_cast<int>(nameSuffix.size()), O_CLOEXEC);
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
            const std::optional<pid_t> writer = writerOf(entry->d_name);
            if (!writer) {
                continue;
            }
            if (!self) {
                self = ::getpid();
            }
            if (*writer != *self && !processExists(*writer)) {
                removeIfUnlocked(folder, entry->d_name);
            }
        }
    }
    ::close(folder);
}

} // namespace biorhythm
