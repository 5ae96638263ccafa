#include "platform/png/ColourPacking.h"

#include "PngTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace biorhythm::png {
namespace {

template <typename Set>
class ColourPackingTest : public ::testing::Test {
};
TYPED_TEST_SUITE(ColourPackingTest, testing::InstructionSets);

// Every count from none to past two of the 32-number steps, so that each
// path and each leftover meets both halves of a byte.
TYPED_TEST(ColourPackingTest, PacksTwoNumbersAByteLeftHigh)
{
    std::mt19937 generator(72);
    for (std::size_t count = 0; count <= 70; ++count) {
        std::vector<std::uint8_t> colours(count);
        for (std::uint8_t& colour : colours) {
            colour = static_cast<std::uint8_t>(generator() % 16);
        }
        std::vector<std::uint8_t> expected((count + 1) / 2, 0);
        for (std::size_t index = 0; index < count; ++index) {
            expected[index / 2] |= static_cast<std::uint8_t>(index % 2 == 0 ? colours[index] << 4 : colours[index]);
        }
        std::vector<std::uint8_t> packed((count + 1) / 2 + 16, 0xEE);
        std::uint64_t allBits = 0;
        packColourNumbers<TypeParam::instructions>(colours.data(), count, packed.data(), allBits);
        packed.resize(expected.size());
        ASSERT_EQ(packed, expected) << count << " numbers";
        ASSERT_FALSE(outsideSixteenColours(allBits)) << count << " numbers";
    }
}

// A number above 15 anywhere in the row, in either half of a pair, shows.
TYPED_TEST(ColourPackingTest, FindsANumberAboveFifteenAnywhere)
{
    constexpr std::size_t count = 67;
    for (std::size_t place = 0; place < count; ++place) {
        for (const std::uint8_t outside : {std::uint8_t{16}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            std::vector<std::uint8_t> colours(count, 15);
            colours[place] = outside;
            std::vector<std::uint8_t> packed(count);
            std::uint64_t allBits = 0;
            packColourNumbers<TypeParam::instructions>(colours.data(), count, packed.data(), allBits);
            ASSERT_TRUE(outsideSixteenColours(allBits)) << int{outside} << " at " << place;
        }
    }
}

} // namespace
} // namespace biorhythm::png
