#include "platform/FileReplacement.h"

#include "platform/EscapedText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

namespace fs = std::filesystem;

std::string systemError(int errorNumber) { return std::strerror(errorNumber); }

// The permissions a new file at the path would get, or those of the file
// being replaced, so that replacing a file does not change who may read it.
mode_t modeFor(const fs::path& target, bool exists)
{
    struct stat found {};
    if (exists && ::stat(target.c_str(), &found) == 0) {
        return found.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The rename is on the disk only once the directory is.
void syncDirectory(const fs::path& directory)
{
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

FileReplacement::FileReplacement(const fs::path& path) : shownPath_(escapedText(path.string()))
{
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        stream_ = std::fopen(path.c_str(), "wb");
        if (stream_ == nullptr) {
            const int openError = errno;
            throw std::runtime_error("cannot open " + shownPath_ + " for writing: " + systemError(openError));
        }
        return;
    }
    // A link to a file stays a link: the file it names is the one replaced.
    target_ = fs::exists(status) ? fs::canonical(path, ignored) : path;
    if (target_.empty()) {
        target_ = path;
    }
    const fs::path directory = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    // Built by appending: g++ 12 at -O3 takes `"." + std::string` for an
    // overlapping copy and warns falsely (-Wrestrict).
    std::string temporaryName(".");
    temporaryName.append(target_.filename().string()).append(".XXXXXX");
    std::string pattern = (directory / temporaryName).string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int openError = errno;
        throw std::runtime_error("cannot open " + shownPath_ + " for writing: " + systemError(openError));
    }
    temporary_ = pattern;
    replacing_ = true;
    ::fchmod(descriptor, modeFor(target_, fs::exists(status)));
    stream_ = ::fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        const int openError = errno;
        ::close(descriptor);
        ::unlink(temporary_.c_str());
        throw std::runtime_error("cannot open " + shownPath_ + " for writing: " + systemError(openError));
    }
}

FileReplacement::~FileReplacement()
{
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
    if (replacing_) {
        ::unlink(temporary_.c_str());
    }
}

void FileReplacement::fail(const std::string& reason) const
{
    throw std::runtime_error("cannot write " + shownPath_ + ": " + reason);
}

void FileReplacement::commit()
{
    // Buffered data reaches the file only now, so a full disk shows here
    // (or, on a file system that takes blocks late, at the sync).
    std::FILE* const stream = stream_;
    stream_ = nullptr;
    const bool flushed = std::fflush(stream) == 0;
    int writeError = errno;
    const bool synced = flushed && (!replacing_ || ::fsync(::fileno(stream)) == 0);
    if (flushed && !synced) {
        writeError = errno;
    }
    const bool closed = std::fclose(stream) == 0;
    if (flushed && synced && !closed) {
        writeError = errno;
    }
    if (!flushed || !synced || !closed) {
        fail(systemError(writeError));
    }
    if (!replacing_) {
        return;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(systemError(errno));
    }
    replacing_ = false;
    syncDirectory(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
}

} // namespace biorhythm
