#include "platform/TextFile.h"

#include "runtime/ProgramFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

constexpr int endOfFileMark = 26;

} // namespace

void TextFile::open(std::string_view name)
{
    close();
    const std::string path(name);
    // Opening without blocking and checking the opened file itself, so that a
    // FIFO, a device or a directory under that name is refused, not read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        ::close(descriptor);
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    file_.reset(file);
    atEnd_ = false;
}

std::string TextFile::readLine()
{
    std::string line;
    if (!file_ || atEnd_) {
        throw ProgramFailure(FailureCode::readPastEnd);
    }
    std::FILE* file = file_.get();
    bool anyRead = false;
    while (line.size() < maximumLineLength) {
        const int character = std::fgetc(file);
        if (character == EOF || character == endOfFileMark) {
            atEnd_ = true;
            break;
        }
        anyRead = true;
        if (character == '\r') {
            // Line feeds after the carriage return belong to the line end.
            int next = std::fgetc(file);
            while (next == '\n') {
                next = std::fgetc(file);
            }
            if (next != EOF) {
                std::ungetc(next, file);
            }
            return line;
        }
        if (character == '\n') {
            return line;
        }
        line += static_cast<char>(character);
    }
    if (!anyRead) {
        throw ProgramFailure(FailureCode::readPastEnd);
    }
    return line;
}

void TextFile::close() noexcept
{
    file_.reset();
    atEnd_ = false;
}

} // namespace biorhythm
