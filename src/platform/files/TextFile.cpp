/*
 * Cuts a stream of bytes into lines of code page 437 text. Each read pulls bytes one at a time,
 * decodes them as UTF-8 and appends the converted characters until a line end, the end mark or the
 * length limit. Between calls a byte read too far and the characters cut off an overlong line are
 * kept, and both are used up before the source is asked again. Closing clears all of this, and
 * opening closes first, so nothing of one text reaches the next.
 */
#include "platform/files/TextFile.h"

#include "platform/text/CodePage437Text.h"
#include "platform/text/LineLength.h"
#include "runtime/ProgramFailure.h"

namespace biorhythm {

namespace {

// Windows editors put it before the text of a UTF-8 file.
constexpr char32_t byteOrderMarkCharacter = 0xFEFF;

} // namespace

void TextFile::open(std::unique_ptr<ByteSource> bytes)
{
    // This clears atStart_ too, so it has to come before the flag is set.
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
        // One decoding step can add stray bytes and a character together, so a line may overshoot
        // the limit; the excess begins the next line.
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
            // Only a carriage return swallows line feeds: "a\r\n\nb" reads as "a" and "b", but
            // "a\n\nb" has an empty line between them.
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
        // In the middle of a sequence nothing comes out yet. atStart_ stays set, so a byte-order
        // mark of several bytes is still seen as the first character.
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
    // The result is dropped on purpose: an unfinished sequence must not run into the next text.
    decoder_.finish();
    carried_.clear();
}

} // namespace biorhythm
