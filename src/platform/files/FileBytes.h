#pragma once

#include "platform/files/ByteSource.h"

#include <cstdio>

namespace biorhythm {

// The bytes of a file opened for reading, read through the C library's
// buffer; the file is closed with it.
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

} // namespace biorhythm
