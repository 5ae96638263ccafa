#pragma once

// What the tests' PNG reader needs around libpng: how its errors are caught
// and worded, and how files are closed.
//
// libpng reports an error by a longjmp back to the last setjmp. A longjmp
// that skips the destructor of a C++ object is undefined, so every call into
// libpng that may fail runs in a function of its own that holds only plain
// data, and the objects that own memory or files live in its caller, which
// the jump never leaves.

#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace biorhythm::png_support {

inline constexpr int paletteSize = 16;

struct ErrorRecord {
    std::array<char, 256> message{};
};

inline void recordMessage(ErrorRecord* record, const char* message)
{
    std::snprintf(record->message.data(), record->message.size(), "%s", message);
}

inline void recordErrorAndJump(png_structp png, png_const_charp message)
{
    recordMessage(static_cast<ErrorRecord*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

inline void ignoreWarning(png_structp, png_const_charp) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

} // namespace biorhythm::png_support
