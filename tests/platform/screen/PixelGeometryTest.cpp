/*
 * Checks the whole factors, one per axis, by which a 640 x 350 screen is enlarged to cover the
 * size it is shown at. A table fixes single cases, a sweep tests the rule itself, and the last
 * test caps the factors by a texture size.
 */
#include "platform/screen/PixelGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace biorhythm {

// GoogleTest finds this through the namespace of its argument, so it must stay outside the unnamed
// namespace.
void PrintTo(const PixelSize& size, std::ostream* stream)
{
    *stream << size.width << "x" << size.height;
}

namespace {

constexpr PixelSize screen{640, 350};
constexpr PixelSize noTextureLimit{0, 0};

TEST(PrescaleFactors, AreTheSmallestWholeFactorsThatCoverTheShownSize)
{
    struct Case {
        PixelSize shown;
        PixelSize expected;
    };
    // clang-format off
    const Case cases[] = {
        {{640, 480}, {1, 2}},
        {{1280, 960}, {2, 3}},
        {{1440, 1080}, {3, 4}},
        {{1920, 1400}, {3, 4}},   // exact multiples need no more
        {{320, 240}, {1, 1}},     // smaller than the screen: no enlargement
        {{0, 0}, {1, 1}},
    };
    // clang-format on
    for (const Case& testCase : cases) {
        EXPECT_EQ(prescaleFactors(screen, testCase.shown, noTextureLimit), testCase.expected)
            << testCase.shown.width << "x" << testCase.shown.height;
    }
    for (int shownWidth = 1; shownWidth <= 4000; shownWidth += 13) {
        const int factor = prescaleFactors(screen, PixelSize{shownWidth, shownWidth}, noTextureLimit).width;
        ASSERT_GE(factor * screen.width, shownWidth);
        // One factor less would fall short of the shown width, which proves the factor the
        // smallest.
        ASSERT_TRUE(factor == 1 || (factor - 1) * screen.width < shownWidth) << shownWidth;
    }
}

TEST(PrescaleFactors, StayWithinTheLargestTexture)
{
    EXPECT_EQ(prescaleFactors(screen, PixelSize{2880, 2160}, noTextureLimit), (PixelSize{5, 7}));
    // Uncapped it is 5 x 7; 2048 holds 640 three times and 350 five times.
    EXPECT_EQ(prescaleFactors(screen, PixelSize{2880, 2160}, PixelSize{2048, 2048}), (PixelSize{3, 5}));
    // A texture smaller than the screen itself still gets factor 1.
    EXPECT_EQ(prescaleFactors(screen, PixelSize{1280, 960}, PixelSize{512, 256}), (PixelSize{1, 1}));
}

} // namespace
} // namespace biorhythm
