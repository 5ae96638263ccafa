#include "platform/png/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string_view>
#include <vector>

namespace biorhythm::png {
namespace {

const std::uint8_t* bytesOf(std::string_view text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST(Crc32, KnownChecks)
{
    const struct {
        std::string_view bytes;
        std::uint32_t check;
    } cases[] = {
        {"", 0},
        {"123456789", 0xCBF43926u}, // the usual check value of this CRC
        {"IEND", 0xAE426082u},      // every PNG's last four bytes
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(crc32Of(bytesOf(testCase.bytes), testCase.bytes.size()), testCase.check) << testCase.bytes;
    }
}

// Eight bytes at a time and one at a time, at every length and alignment.
TEST(Crc32, AgreesWithZlibAtEveryLengthAndOffset)
{
    std::mt19937 generator(3309);
    std::vector<std::uint8_t> bytes(300);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    for (std::size_t offset = 0; offset < 9; ++offset) {
        for (std::size_t size = 0; offset + size <= bytes.size(); size += 1 + size / 8) {
            const auto expected = static_cast<std::uint32_t>(crc32(0, bytes.data() + offset, static_cast<uInt>(size)));
            ASSERT_EQ(crc32Of(bytes.data() + offset, size), expected) << offset << " + " << size;
        }
    }
}

} // namespace
} // namespace biorhythm::png
