#pragma once

#include "platform/text/Utf8.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace biorhythm {

// The one text file the program reads: opened read only, never created,
// its UTF-8 read as code page 437 as the command line is.
class TextFile {
public:
    static constexpr std::size_t maximumLineLength = 255;

    // fileNotFound when the file does not exist or is not a readable regular
    // file.
    void open(std::string_view name);
    // The next line: up to a carriage return, a line feed or both, at most
    // 255 characters; code 26 or the physical end ends the file. readPastEnd
    // at the end of the file when no character was read. A byte-order mark
    // opening the file is no character.
    std::string readLine();
    void close() noexcept;
    bool isOpen() const noexcept { return file_ != nullptr; }

private:
    struct Closer {
        void operator()(std::FILE* file) const noexcept { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    bool atEnd_ = false;
    bool atStart_ = false;
    Utf8Decoder decoder_;
    // Codes decoded beyond the end of the last line that was cut at 255.
    std::string carried_;
};

} // namespace biorhythm
