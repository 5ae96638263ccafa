#pragma once

#include "platform/files/ByteSource.h"
#include "platform/text/Utf8.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// The one text file the program reads, "bio": opened read only, never
// created, its UTF-8 read as code page 437 as the command line is. Its lines
// are read by the same rules wherever its bytes come from.
class TextFile {
public:
    // Code 26 ends the text wherever it stands, as the physical end does.
    static constexpr char endOfTextMark = 26;

    // A file on disk. fileNotFound when the file does not exist or is not a
    // readable regular file.
    void open(std::string_view name);
    // Bytes from anywhere else.
    void open(std::unique_ptr<ByteSource> bytes);
    // The next line: up to a carriage return, a line feed or both (line
    // feeds after a carriage return belong to it), at most maximumLineLength
    // characters, the rest of a longer line read as the next. readPastEnd
    // at the end of the text when no character was read. A byte-order mark
    // opening the text is no character.
    std::string readLine();
    void close() noexcept;
    bool isOpen() const noexcept { return bytes_ != nullptr; }

private:
    std::optional<std::uint8_t> nextByte();

    std::unique_ptr<ByteSource> bytes_;
    // A byte read past a line's end, to be read again.
    std::optional<std::uint8_t> putBack_;
    bool atEnd_ = false;
    bool atStart_ = false;
    Utf8Decoder decoder_;
    // Codes decoded beyond the end of the last line that was cut.
    std::string carried_;
};

} // namespace biorhythm
