#include "platform/files/FileReplacement.h"

#include "platform/files/FileNames.h"
#include "platform/files/InPlaceFile.h"
#include "platform/files/LinkDestination.h"
#include "platform/files/PosixFileKind.h"
#include "platform/files/PosixTemporaryFile.h"
#include "platform/files/SystemError.h"
#include "platform/files/TemporaryFiles.h"

#include "platform/signals/FatalSignals.h"
#include "platform/text/EscapedText.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace biorhythm {

struct FileReplacement::SystemFile {
    std::string target;
    std::string temporary;
    int descriptor = -1;
    bool replacing = false;
};

namespace {

// The permissions a new file at the path would get, or those of the file
// being replaced, so that replacing a file does not change who may read it.
mode_t modeFor(const struct stat* existing)
{
    if (existing != nullptr) {
        return existing->st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A link to a file stays a link: the file it names is the one replaced.
std::string resolvedPath(const std::string& path)
{
    char* const resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string found(resolved);
    std::free(resolved);
    return found;
}

// Where the link at `path`, and any link it names in turn, finally points
// when nothing is there: the name a shell's ">" would create. Fails as the
// system does for a chain that never ends.
std::string danglingLinkTarget(const std::string& path, const std::string& shownPath)
{
    // The system's own bound on links followed in one lookup.
    constexpr int linkLimit = 40;
    std::string current = path;
    for (int link = 0; link <= linkLimit; ++link) {
        std::optional<std::string> next = linkDestination(current);
        if (!next) {
            // Nothing there (or no link any more): this is the name to make.
            return current;
        }
        current = std::move(*next);
    }
    throw std::runtime_error("cannot open " + shownPath + " for writing: " + systemError(ELOOP));
}

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// Opens a new file beside `file.target`, with the permissions `mode`;
// errno set when it cannot.
bool openTemporary(FileReplacement::SystemFile& file, mode_t mode)
{
    const std::string directory = directoryOf(file.target);
    removeAbandonedTemporaryFiles(directory);
    // A signal from here on removes the new file: none can come between its
    // making and its registration.
    const FatalSignalsHeld held;
    std::string path;
    const int descriptor = makeTemporaryFile(directory, path);
    if (descriptor < 0) {
        return false;
    }
    removeFileOnSignal(path);
    file.temporary = std::move(path);
    file.replacing = true;
    file.descriptor = descriptor;
    ::fchmod(descriptor, mode);
    return true;
}

// The empty file that takes `name`, registered for a fatal signal to
// remove; -1 with errno set when the name is taken or cannot be.
int reserveName(const std::string& name)
{
    const FatalSignalsHeld held;
    const int reserved = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (reserved < 0) {
        return reserved;
    }
    struct stat made {};
    if (::fstat(reserved, &made) == 0) {
        removeReservedNameOnSignal(name, FileIdentity{.volume = static_cast<std::uint64_t>(made.st_dev),
                                                      .file = static_cast<std::uint64_t>(made.st_ino)});
    }
    return reserved;
}

} // namespace

FileReplacement::FileReplacement(const std::string& path, OtherFiles others)
    : shownPath_(shownPath(path)), file_(std::make_unique<SystemFile>())
{
    struct stat found {};
    bool exists = ::lstat(path.c_str(), &found) == 0;
    const bool link = exists && S_ISLNK(found.st_mode);
    // Only a link, or a name missing, can be an open file's link in /proc.
    if (link || !exists) {
        if (const std::optional<DescriptorPath> descriptorPath = descriptorPathBehind(path)) {
            if (others == OtherFiles::refused) {
                refuse("an open file's link in /proc");
            }
            file_->descriptor = openDescriptorPath(*descriptorPath);
            if (file_->descriptor < 0) {
                throwOpenFailure(systemError(errno));
            }
            return;
        }
    }
    if (link) {
        exists = ::stat(path.c_str(), &found) == 0;
        // A link that leads nowhere is followed to the name it gives, as a
        // shell's ">" would; one that loops is refused. Neither is replaced.
        if (!exists) {
            const int lookupError = errno;
            if (lookupError != ENOENT) {
                throwOpenFailure(systemError(lookupError));
            }
            file_->target = danglingLinkTarget(path, shownPath_);
            if (!openTemporary(*file_, modeFor(nullptr))) {
                throwOpenFailure(systemError(errno));
            }
            return;
        }
    }
    if (exists && !S_ISREG(found.st_mode)) {
        if (others == OtherFiles::refused) {
            refuse(fileKindName(fileKindOf(found.st_mode)));
        }
        file_->descriptor = openInPlace(path, fileKindOf(found.st_mode));
        if (file_->descriptor < 0) {
            throwOpenFailure(systemError(errno));
        }
        return;
    }
    // Only a link needs resolving: any other name is replaced where it is.
    file_->target = link && exists ? resolvedPath(path) : path;
    if (!openTemporary(*file_, modeFor(exists ? &found : nullptr))) {
        throwOpenFailure(systemError(errno));
    }
}

FileReplacement::FileReplacement(const NewFileIn& place)
    : shownPath_(shownPath(place.directory)), file_(std::make_unique<SystemFile>())
{
    file_->target = place.directory + "/";
    if (!openTemporary(*file_, modeFor(nullptr))) {
        throwOpenFailure(systemError(errno));
    }
}

FileReplacement::~FileReplacement()
{
    if (file_->descriptor >= 0) {
        ::close(file_->descriptor);
    }
    if (file_->replacing) {
        ::unlink(file_->temporary.c_str());
        forgetFileForSignals();
    }
}

void FileReplacement::write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(file_->descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(systemError(errno));
        }
        if (written == 0) {
            fail(systemError(ENOSPC));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

// The file is not forced to the disk: that waits for the disk, several
// times the whole run, and a full disk shows at a write or the close all
// the same. While the system runs, the path shows the old or the whole new
// file either way.
void FileReplacement::finishWriting()
{
    const int descriptor = std::exchange(file_->descriptor, -1);
    if (::close(descriptor) != 0 && errno != EINTR) {
        fail(systemError(errno));
    }
}

// The new file and the old one trade names in one step, and the old one,
// now under the new file's name, is then removed: the path never lacks a
// whole file. A plain rename over the old file would do the same, but ext4
// then starts writing the new file out at once, which costs more than the
// rest of the run; where the system cannot trade names (another file
// system, or nothing at the path any more) the plain rename does it.
void FileReplacement::commit()
{
    finishWriting();
    if (!file_->replacing) {
        return;
    }
    const char* const temporary = file_->temporary.c_str();
    if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, file_->target.c_str(), RENAME_EXCHANGE) == 0) {
        // Only the old content is lost if this fails, which was the aim.
        ::unlink(temporary);
        forgetFileForSignals();
        file_->replacing = false;
        return;
    }
    if (::rename(temporary, file_->target.c_str()) != 0) {
        fail(systemError(errno));
    }
    // A signal before this removes nothing: the name is free by now.
    forgetFileForSignals();
    file_->replacing = false;
}

std::string FileReplacement::newFileFolder() const
{
    return file_->temporary.substr(0, file_->temporary.find_last_of('/') + 1);
}

// The name is taken with an empty file that only this call can make, then
// the new file renamed over it: a file of anyone else's under that name is
// never touched. A signal before the rename removes the reservation with
// the new file; one after it finds the new file under the name, and leaves
// it.
FileReplacement::NameTaking FileReplacement::takeFreeName(const std::string& candidate)
{
    const int reserved = reserveName(candidate);
    if (reserved < 0) {
        if (errno == EEXIST) {
            return NameTaking::alreadyTaken;
        }
        fail(systemError(errno));
    }
    ::close(reserved);
    if (::rename(file_->temporary.c_str(), candidate.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(candidate.c_str());
        forgetReservedNameForSignals();
        fail(systemError(renameError));
    }
    forgetFileForSignals();
    file_->replacing = false;
    return NameTaking::taken;
}

} // namespace biorhythm
