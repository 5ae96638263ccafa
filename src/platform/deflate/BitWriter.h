#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace biorhythm::deflate {

// A code or a value with its extra bits, ready to go into a deflate stream as
// it is: `length` bits, the first to be sent lowest.
struct Code {
    std::uint32_t bits = 0;
    std::uint32_t length = 0;

    friend constexpr bool operator==(const Code&, const Code&) = default;
};

// Writes bits from the lowest up, as deflate packs them into bytes
// (RFC 1951 section 3.1.1). The compiler can run it too, as it writes the
// header of a block whose codes are known before the program runs
// (PresetCodes.h).
class BitWriter {
public:
    constexpr explicit BitWriter(std::uint8_t* output) : output_(output) {}

    // Stores eight bytes every time and keeps the whole ones among them: no
    // branch to guess wrong, at the price of up to eight bytes written past
    // the end, which the next put or finish writes again.
    constexpr void put(Code code)
    {
        static_assert(std::endian::native == std::endian::little); // the first bits first
        pending_ |= std::uint64_t{code.bits} << pendingCount_;
        pendingCount_ += code.length;
        if (std::is_constant_evaluated()) {
            for (std::size_t index = 0; index < sizeof pending_; ++index) {
                output_[index] = static_cast<std::uint8_t>(pending_ >> (8 * index));
            }
        } else {
            std::memcpy(output_, &pending_, sizeof pending_);
        }
        const std::uint32_t wholeBytes = pendingCount_ / 8;
        output_ += wholeBytes;
        pending_ >>= 8 * wholeBytes;
        pendingCount_ -= 8 * wholeBytes;
    }

    // Two codes at once, one store for both, as a repeat's length and
    // distance go: together at most 56 bits.
    constexpr void put(Code first, Code second)
    {
        pending_ |= std::uint64_t{first.bits} << pendingCount_;
        pendingCount_ += first.length;
        put(second);
    }

    // How many bits are held back from position(), fewer than eight.
    constexpr std::uint32_t pendingBits() const noexcept { return pendingCount_; }

    // Where the next whole byte goes: the bytes before it are written.
    constexpr const std::uint8_t* position() const noexcept { return output_; }

    // Pads the last byte with zero bits; the end of the written bytes. Put
    // leaves fewer than eight bits pending, so at most one byte is left.
    constexpr std::uint8_t* finish()
    {
        if (pendingCount_ > 0) {
            *output_++ = static_cast<std::uint8_t>(pending_);
            pending_ = 0;
            pendingCount_ = 0;
        }
        return output_;
    }

private:
    std::uint8_t* output_;
    std::uint64_t pending_ = 0;
    std::uint32_t pendingCount_ = 0;
};

} // namespace biorhythm::deflate
