/*
 * Reads a small regular file whole, reporting every result, failures included, as a SmallFile. The
 * path is checked with stat, opened, checked again through the descriptor, and then read in pieces
 * until the end or the size limit.
 */
#include "platform/files/SmallFile.h"

#include "platform/files/PosixFileKind.h"
#include "platform/files/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

// Closes the descriptor on every way out of readSmallFile. It must not be copied, or the same
// number would be closed twice.
struct Descriptor {
    int number = -1;
    ~Descriptor()
    {
        if (number >= 0) {
            ::close(number);
        }
    }
};

SmallFile withOutcome(SmallFile::Outcome outcome)
{
    SmallFile file;
    file.outcome = outcome;
    return file;
}

SmallFile failed(int errorNumber)
{
    SmallFile file = withOutcome(SmallFile::Outcome::failed);
    file.reason = systemError(errorNumber);
    return file;
}

// Used after both stat and open, since the file may be removed between the two.
SmallFile failedOrMissing(int errorNumber)
{
    return errorNumber == ENOENT ? withOutcome(SmallFile::Outcome::missing) : failed(errorNumber);
}

SmallFile notARegularFile(mode_t kind)
{
    SmallFile file = withOutcome(SmallFile::Outcome::notARegularFile);
    file.kind = fileKindOf(kind);
    return file;
}

} // namespace

SmallFile readSmallFile(const std::string& path, std::size_t largestSize)
{
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) {
        return failedOrMissing(errno);
    }
    if (!S_ISREG(found.st_mode)) {
        return notARegularFile(found.st_mode);
    }
    // O_NONBLOCK matters if a FIFO has taken the name since stat: without it, open would wait for
    // a writer and the check below would never be reached.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.number < 0) {
        return failedOrMissing(errno);
    }
    if (::fstat(file.number, &found) == 0 && !S_ISREG(found.st_mode)) {
        return notARegularFile(found.st_mode);
    }
    SmallFile read = withOutcome(SmallFile::Outcome::read);
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(file.number, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return failed(errno);
        }
        if (count == 0) {
            return read;
        }
        read.text.append(buffer, static_cast<std::size_t>(count));
        // A file of exactly largestSize bytes passes. The check follows each piece, so the text
        // outgrows the limit by at most one buffer before it is dropped.
        if (read.text.size() > largestSize) {
            return withOutcome(SmallFile::Outcome::tooLarge);
        }
    }
}

} // namespace biorhythm
