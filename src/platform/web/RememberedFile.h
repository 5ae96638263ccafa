#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// The program's one text file when it lives in the page's storage, not on a
// disk: the same lines as TextFile reads from a file of the same bytes (UTF-8
// read as code page 437, lines cut at 255 characters, code 26 ending the
// text, a byte-order mark opening it being no character).
class RememberedFile {
public:
    // fileNotFound when there is no text.
    void open(std::optional<std::string> contents);
    // readPastEnd at the end of the text when no character was read.
    std::string readLine();
    void close() noexcept;

private:
    std::optional<std::string> contents_;
    std::size_t position_ = 0;
    // The codes of the line being read that were cut off the last line
    // given, and whether that line's end is still to be read.
    std::string carried_;
    bool lineEndPending_ = false;
};

} // namespace biorhythm
