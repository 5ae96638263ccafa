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

// zlib's check continued over `bytes` (zlib starts again at 1 when given
// no buffer, as an empty vector's may be).
uLong zlibContinued(uLong check, const std::vector<std::uint8_t>& bytes)
{
    return bytes.empty() ? check : adler32(check, bytes.data(), static_cast<uInt>(bytes.size()));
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

// A piece added again counts as its bytes sent twice: rows of a screen's
// width, of none, of a byte, and longer than the stretch the sums are
// worked out in, after bytes that leave the sums anywhere, each repeated
// once and many times.
TYPED_TEST(Adler32Test, PieceAddedAgainCountsAsItsBytesOnceMore)
{
    std::mt19937 generator(1995);
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{321}, std::size_t{2048},
                                   std::size_t{2049}, std::size_t{15'361}}) {
        for (const std::size_t times : {std::size_t{1}, std::size_t{300}}) {
            std::vector<std::uint8_t> before(777);
            std::vector<std::uint8_t> piece(size, 0xFF);
            for (std::uint8_t& byte : before) {
                byte = static_cast<std::uint8_t>(generator());
            }
            if (size % 2 == 1) {
                for (std::uint8_t& byte : piece) {
                    byte = static_cast<std::uint8_t>(generator());
                }
            }
            Adler32<TypeParam::instructions> check;
            check.add(before.data(), before.size());
            check.add(piece.data(), piece.size());
            uLong expected = zlibContinued(zlibContinued(1, before), piece);
            for (std::size_t again = 0; again < times; ++again) {
                check.addAgain();
                expected = zlibContinued(expected, piece);
            }
            EXPECT_EQ(check.value(), static_cast<std::uint32_t>(expected)) << size << " bytes, " << times << " times";
        }
    }
}

} // namespace
} // namespace biorhythm::deflate
