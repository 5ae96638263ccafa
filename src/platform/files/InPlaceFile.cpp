/*
 * Gets descriptors for writing to things that are written where they stand. descriptorPathBehind
 * follows a path link by link until it meets a folder of /proc, and openDescriptorPath turns that
 * result into a descriptor, copying the process's own or opening the link anew. openInPlace works
 * from a path and its kind instead, connecting to a socket and opening anything else. Both openers
 * hand the caller a descriptor to close, or -1 with errno set.
 */
#include "platform/files/InPlaceFile.h"

#include "platform/files/LinkDestination.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace biorhythm {

namespace {

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string canonicalPath(const std::string& path)
{
    char* const resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::string found(resolved);
    std::free(resolved);
    return found;
}

// The number of the descriptor that `name` in /proc's `directory` is, if
// that is this process's own table of descriptors (or its thread's).
std::optional<int> ownDescriptorNumber(const std::string& directory, std::string_view name)
{
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name has to be a number that fits an int: "3" passes, "3x" and "" do not.
    if (error != std::errc{} || end != name.data() + name.size() || number < 0) {
        return std::nullopt;
    }
    const std::string process = "/proc/" + std::to_string(::getpid());
    // Resolving turns /proc/self/fd into /proc/PID/fd, so one comparison covers both spellings. A
    // folder that cannot be resolved gives an empty string, which matches neither form.
    const std::string found = canonicalPath(directory);
    if (found == process + "/fd" || found == process + "/task/" + std::to_string(::gettid()) + "/fd") {
        return number;
    }
    return std::nullopt;
}

bool inProc(const std::string& directory)
{
    struct statfs system {};
    return ::statfs(directory.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

int connectTo(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null is copied too, so a path exactly as long as sun_path is already too
    // long.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return -1;
    }
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may change errno, and the caller needs the one connect set.
        const int connectError = errno;
        ::close(socket);
        errno = connectError;
        return -1;
    }
    return socket;
}

} // namespace

std::optional<DescriptorPath> descriptorPathBehind(const std::string& path)
{
    // The system's own bound on links followed in one lookup; a longer
    // chain is left for the lookup that follows to refuse.
    constexpr int linkLimit = 40;
    std::string current = path;
    // Where /dev/stdout is a link to /proc/self/fd/1, this takes two rounds: /dev is not in /proc,
    // so the link is followed; /proc/self/fd is, and the name left is "1".
    for (int link = 0; link <= linkLimit; ++link) {
        struct stat found {};
        const bool exists = ::lstat(current.c_str(), &found) == 0;
        if (exists ? !S_ISLNK(found.st_mode) : errno != ENOENT) {
            return std::nullopt;
        }
        // Only a link, or a name missing, is worth the look at its folder:
        // /proc holds a descriptor's link even when it is closed.
        const std::string directory = directoryOf(current);
        if (inProc(directory)) {
            const std::size_t slash = current.find_last_of('/');
            const std::string_view name = std::string_view(current).substr(slash == std::string::npos ? 0 : slash + 1);
            return DescriptorPath{.link = current, .ownDescriptor = ownDescriptorNumber(directory, name)};
        }
        if (!exists) {
            return std::nullopt;
        }
        std::optional<std::string> next = linkDestination(current);
        if (!next) {
            return std::nullopt;
        }
        current = std::move(*next);
    }
    return std::nullopt;
}

int openDescriptorPath(const DescriptorPath& found)
{
    if (!found.ownDescriptor) {
        // A fresh open has its own offset, starting at 0; O_APPEND keeps the writes from landing
        // on what the file already holds.
        return ::open(found.link.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    }
    const int flags = ::fcntl(*found.ownDescriptor, F_GETFL);
    if (flags < 0) {
        return -1;
    }
    // Refused here, so that the caller learns of it before its first write.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    // The copy shares the original's offset and status flags, so writes through either follow one
    // another, and closing the copy leaves the original open.
    return ::fcntl(*found.ownDescriptor, F_DUPFD_CLOEXEC, 0);
}

int openInPlace(const std::string& path, FileKind kind)
{
    if (kind == FileKind::socket) {
        return connectTo(path);
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
}

} // namespace biorhythm
