#include "platform/files/TextFile.h"

#include "platform/text/CodePage437Text.h"
#include "runtime/ProgramFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

constexpr int endOfFileMark = 26;
// Windows editors put it before the text of a UTF-8 file.
constexpr char32_t byteOrderMarkCharacter = 0xFEFF;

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
    atStart_ = true;
}

std::string TextFile::readLine()
{
    if (!file_) {
        throw ProgramFailure(FailureCode::readPastEnd);
    }
    std::FILE* file = file_.get();
    std::string line = std::move(carried_);
    carried_.clear();
    const auto cutLine = [&] {
        if (line.size() > maximumLineLength) {
            carried_ = line.substr(maximumLineLength);
            line.resize(maximumLineLength);
        }
        return line;
    };
    while (line.size() < maximumLineLength && !atEnd_) {
        const int character = std::fgetc(file);
        if (character == EOF || character == endOfFileMark) {
            line += decoder_.finish();
            atEnd_ = true;
            break;
        }
        if (character == '\r' || character == '\n') {
            line += decoder_.finish();
            atStart_ = false;
            if (character == '\r') {
                // Line feeds after the carriage return belong to the line end.
                int next = std::fgetc(file);
                while (next == '\n') {
                    next = std::fgetc(file);
                }
                if (next != EOF) {
                    std::ungetc(next, file);
                }
            }
            return cutLine();
        }
        const Utf8Decoder::Output output = decoder_.feed(static_cast<std::uint8_t>(character));
        if (output.strayBytes.empty() && !output.character) {
            continue;
        }
        const bool byteOrderMark = atStart_ && output.strayBytes.empty() && output.character == byteOrderMarkCharacter;
        atStart_ = false;
        line += output.strayBytes;
        if (output.character && !byteOrderMark) {
            line += codePage437Form(*output.character);
        }
    }
    // Nothing but the end (or a byte-order mark before it).
    if (line.empty()) {
        throw ProgramFailure(FailureCode::readPastEnd);
    }
    return cutLine();
}

void TextFile::close() noexcept
{
    file_.reset();
    atEnd_ = false;
    atStart_ = false;
    decoder_.finish();
    carried_.clear();
}

} // namespace biorhythm
