#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace biorhythm {

// Where a text file's bytes come from, a byte at a time: a file on a disk,
// or text kept elsewhere (the web page's storage).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next byte, or nothing once the bytes are all read.
    virtual std::optional<std::uint8_t> nextByte() = 0;
};

// Bytes held in memory.
class HeldBytes final : public ByteSource {
public:
    explicit HeldBytes(std::string bytes) : bytes_(std::move(bytes)) {}

    std::optional<std::uint8_t> nextByte() override
    {
        if (position_ >= bytes_.size()) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(bytes_[position_++]);
    }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

} // namespace biorhythm
