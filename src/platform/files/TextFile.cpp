#include "platform/files/TextFile.h"

#include "platform/text/CodePage437Text.h"
#include "platform/text/LineLength.h"
#include "runtime/ProgramFailure.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

// Windows editors put it before the text of a UTF-8 file.
constexpr char32_t byteOrderMarkCharacter = 0xFEFF;

// The bytes of a file opened for reading, read through the C library's
// buffer.
class FileBytes final : public ByteSource {
public:
    explicit FileBytes(std::FILE* file) : file_(file) {}
    ~FileBytes() override { std::fclose(file_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::optional<std::uint8_t> nextByte() override
    {
        const int byte = std::fgetc(file_);
        if (byte == EOF) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(byte);
    }

private:
    std::FILE* file_;
};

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
    open(std::make_unique<FileBytes>(file));
}

void TextFile::open(std::unique_ptr<ByteSource> bytes)
{
    close();
    bytes_ = std::move(bytes);
    atStart_ = true;
}

std::optional<std::uint8_t> TextFile::nextByte()
{
    if (putBack_) {
        return std::exchange(putBack_, std::nullopt);
    }
    return bytes_->nextByte();
}

std::string TextFile::readLine()
{
    if (!bytes_) {
        throw ProgramFailure(FailureCode::readPastEnd);
    }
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
        const std::optional<std::uint8_t> byte = nextByte();
        if (!byte || *byte == endOfTextMark) {
            line += decoder_.finish();
            atEnd_ = true;
            break;
        }
        if (*byte == '\r' || *byte == '\n') {
            line += decoder_.finish();
            atStart_ = false;
            if (*byte == '\r') {
                // Line feeds after the carriage return belong to the line end.
                std::optional<std::uint8_t> next = nextByte();
                while (next == '\n') {
                    next = nextByte();
                }
                putBack_ = next;
            }
            return cutLine();
        }
        const Utf8Decoder::Output output = decoder_.feed(*byte);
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
    bytes_.reset();
    putBack_.reset();
    atEnd_ = false;
    atStart_ = false;
    decoder_.finish();
    carried_.clear();
}

} // namespace biorhythm
