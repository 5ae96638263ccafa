#include "platform/deflate/Adler32.h"

#include "support/InstructionSets.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string_view>
#include <vector>

namespace biorhythm::deflate {
namespace {

const std::uint8_t* bytesOf(std::string_view text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

template <typename Set>
class Adler32Test : public ::testing::Test {
};
TYPED_TEST_SUITE(Adler32Test, testing::InstructionSets);

TYPED_TEST(Adler32Test, KnownChecks)
{
    const struct {
        std::string_view bytes;
        std::uint32_t check;
    } cases[] = {
        {"", 1},
        {"Wikipedia", 0x11E60398u},
        {"abcdefghijklmnopqrstuvwxyz0123456789", 0x0ACA0D2Du},
    };
    for (const auto& testCase : cases) {
        Adler32<TypeParam::instructions> check;
        check.add(bytesOf(testCase.bytes), testCase.bytes.size());
        EXPECT_EQ(check.value(), testCase.check) << testCase.bytes;
    }
}

// Pieces of every size, so that sixteen-byte steps start anywhere, over
// more than the stretch between reductions, of the largest bytes (where the
// sums grow fastest) and of noise.
TYPED_TEST(Adler32Test, AgreesWithZlibOverLongStreamsInUnevenPieces)
{
    std::mt19937 generator(1950);
    for (const bool noise : {false, true}) {
        std::vector<std::uint8_t> bytes(3'300'000, 0xFF);
        if (noise) {
            for (std::uint8_t& byte : bytes) {
                byte = static_cast<std::uint8_t>(generator());
            }
        }
        Adler32<TypeParam::instructions> check;
        std::uniform_int_distribution<std::size_t> pieceSize(0, 40'000);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::size_t size =
                std::min(bytes.size() - done, pieceSize(generator) % (done % 7 == 0 ? 40 : 40'000));
            check.add(bytes.data() + done, size);
            done += size;
        }
        const auto expected = static_cast<std::uint32_t>(adler32(1, bytes.data(), static_cast<uInt>(bytes.size())));
        EXPECT_EQ(check.value(), expected) << (noise ? "noise" : "0xFF");
    }
}

} // namespace
} // namespace biorhythm::deflate
