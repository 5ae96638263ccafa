#include "platform/window/WindowGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace biorhythm {

void PrintTo(const PixelSize& size, std::ostream* stream)
{
    *stream << size.width << "x" << size.height;
}

void PrintTo(const PixelRectangle& rectangle, std::ostream* stream)
{
    *stream << rectangle.width << "x" << rectangle.height << "+" << rectangle.x << "+" << rectangle.y;
}

namespace {

constexpr PixelSize screen{640, 350};

TEST(LetterboxRectangle, CentresTheLargestFourByThreePicture)
{
    struct Case {
        PixelSize output;
        PixelRectangle expected;
    };
    // clang-format off
    const Case cases[] = {
        {{640, 480}, {0, 0, 640, 480}},
        {{1280, 960}, {0, 0, 1280, 960}},
        {{1920, 1080}, {240, 0, 1440, 1080}},   // wide: bars left and right
        {{800, 1000}, {0, 200, 800, 600}},      // tall: bars above and below
        {{2560, 1600}, {213, 0, 2133, 1600}},   // 2133.33 rounds down
        {{1000, 751}, {0, 0, 1000, 750}},       // one spare row stays at the bottom
        {{3, 1}, {1, 0, 1, 1}},                 // never narrower than a pixel
        {{0, 0}, {0, 0, 0, 0}},                 // a minimised window shows nothing
    };
    // clang-format on
    for (const Case& testCase : cases) {
        EXPECT_EQ(letterboxRectangle(testCase.output), testCase.expected)
            << testCase.output.width << "x" << testCase.output.height;
    }
}

TEST(LetterboxRectangle, AlwaysFitsAndKeepsTheShapeForEveryOutputSize)
{
    for (int width = 1; width <= 700; width += 7) {
        for (int height = 1; height <= 700; height += 11) {
            const PixelRectangle shown = letterboxRectangle(PixelSize{width, height});
            ASSERT_GE(shown.x, 0);
            ASSERT_GE(shown.y, 0);
            ASSERT_LE(shown.x + shown.width, width);
            ASSERT_LE(shown.y + shown.height, height);
            // Centred to the pixel.
            ASSERT_LE(std::abs((width - shown.width) - 2 * shown.x), 1);
            ASSERT_LE(std::abs((height - shown.height) - 2 * shown.y), 1);
            // One side fills the output, the other follows 4:3 to within rounding.
            ASSERT_TRUE(shown.width == width || shown.height == height) << width << "x" << height;
            ASSERT_LE(std::abs(3 * shown.width - 4 * shown.height), 4) << width << "x" << height;
        }
    }
}

TEST(PictureRectangle, PlacesThePictureAsEachModeScalesIt)
{
    struct Case {
        PixelSize output;
        ScalingMode mode;
        PixelRectangle expected;
    };
    // clang-format off
    const Case cases[] = {
        {{1920, 1080}, ScalingMode::sharp, {240, 0, 1440, 1080}},
        // Rows three times over; 4:3 of 1050 rows is 1400 wide.
        {{1920, 1080}, ScalingMode::wholeRows, {260, 15, 1400, 1050}},
        // Three rows would need 1400 columns: two, and 933.33 rounds down.
        {{1280, 1024}, ScalingMode::wholeRows, {173, 162, 933, 700}},
        // A tall window: the width, not the height, holds the rows to two.
        {{1000, 2000}, ScalingMode::wholeRows, {33, 650, 933, 700}},
        {{640, 480}, ScalingMode::wholeRows, {86, 65, 467, 350}},
        // One column short of a single row's 4:3 width: the sharp picture.
        {{466, 350}, ScalingMode::wholeRows, {0, 0, 466, 350}},
        {{400, 300}, ScalingMode::wholeRows, {0, 0, 400, 300}},
        // 2 x 3 (1280 x 1050, 1.22) is nearer 4:3 than 3 x 3 or 1 x 2.
        {{1920, 1080}, ScalingMode::wholePixels, {320, 15, 1280, 1050}},
        // 1 x 1 and 2 x 2 are equally near (nearer than 1 x 2): the larger.
        {{1280, 1024}, ScalingMode::wholePixels, {0, 162, 1280, 700}},
        // 1 x 1 (1.83) is nearer than 1 x 2 (0.91) when measured as a ratio.
        {{640, 700}, ScalingMode::wholePixels, {0, 175, 640, 350}},
        // 3 x 4 (1.37) beats the larger 4 x 6 and 5 x 6: the shape comes first.
        {{3840, 2160}, ScalingMode::wholePixels, {960, 380, 1920, 1400}},
        {{639, 1000}, ScalingMode::wholePixels, {0, 260, 639, 479}},
        {{0, 0}, ScalingMode::wholePixels, {0, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& testCase : cases) {
        EXPECT_EQ(pictureRectangle(testCase.output, screen, testCase.mode), testCase.expected)
            << testCase.output.width << "x" << testCase.output.height << " mode " << static_cast<int>(testCase.mode);
    }
}

TEST(PictureRectangle, WholeModesKeepWholeFactorsAndFitEveryOutput)
{
    for (int width = 1; width <= 2000; width += 37) {
        for (int height = 1; height <= 1500; height += 29) {
            const PixelSize output{width, height};
            for (const ScalingMode mode : {ScalingMode::wholeRows, ScalingMode::wholePixels}) {
                const PixelRectangle shown = pictureRectangle(output, screen, mode);
                ASSERT_GE(shown.x, 0);
                ASSERT_GE(shown.y, 0);
                ASSERT_LE(shown.x + shown.width, width);
                ASSERT_LE(shown.y + shown.height, height);
                if (height < screen.height || (mode == ScalingMode::wholePixels && width < screen.width)) {
                    ASSERT_EQ(shown, letterboxRectangle(output)) << width << "x" << height;
                    continue;
                }
                if (shown == letterboxRectangle(output) && shown.height % screen.height != 0) {
                    // Only where a single whole row's 4:3 width does not fit.
                    ASSERT_EQ(mode, ScalingMode::wholeRows);
                    ASSERT_LT(width, 467) << width << "x" << height;
                    continue;
                }
                ASSERT_EQ(shown.height % screen.height, 0) << width << "x" << height;
                if (mode == ScalingMode::wholePixels) {
                    ASSERT_EQ(shown.width % screen.width, 0) << width << "x" << height;
                } else {
                    ASSERT_LE(std::abs(3 * shown.width - 4 * shown.height), 2) << width << "x" << height;
                    // One more row each would not fit.
                    const int more = shown.height + screen.height;
                    ASSERT_TRUE(more > height || (4 * more + 1) / 3 > width) << width << "x" << height;
                }
            }
        }
    }
}

TEST(NextScalingMode, GoesRoundAllThree)
{
    EXPECT_EQ(nextScalingMode(ScalingMode::sharp), ScalingMode::wholeRows);
    EXPECT_EQ(nextScalingMode(ScalingMode::wholeRows), ScalingMode::wholePixels);
    EXPECT_EQ(nextScalingMode(ScalingMode::wholePixels), ScalingMode::sharp);
}

TEST(InitialWindowSize, IsTheLargestMultipleFittingNineTenthsOfTheDesktop)
{
    struct Case {
        PixelSize desktop;
        PixelSize expected;
    };
    // clang-format off
    const Case cases[] = {
        {{1920, 1080}, {1280, 960}},
        {{1920, 1040}, {640, 480}},    // 960 rows would leave too little room
        {{1920, 1067}, {1280, 960}},   // nine tenths is 960.3 rows: just room for 960
        {{1920, 1066}, {640, 480}},    // nine tenths is 959.4 rows
        {{3840, 2160}, {2560, 1920}},
        {{1423, 1067}, {1280, 960}},   // width and height both just allow 2x
        {{1422, 1067}, {640, 480}},    // nine tenths of the width is 1279.8
        {{800, 600}, {640, 480}},
        {{712, 534}, {640, 480}},      // nine tenths is 640.8 x 480.6: just room for 1x
        // Too small for 640 x 480: the largest 4:3 size in nine tenths.
        {{711, 534}, {636, 477}},      // nine tenths of the width is 639.9
        {{320, 200}, {240, 180}},      // the height decides
        {{200, 320}, {180, 135}},      // the width decides
        {{1, 1}, {4, 3}},              // never below the shape itself
        {{0, 0}, {4, 3}},
    };
    // clang-format on
    for (const Case& testCase : cases) {
        EXPECT_EQ(initialWindowSize(testCase.desktop), testCase.expected)
            << testCase.desktop.width << "x" << testCase.desktop.height;
    }
}

TEST(InitialWindowPlace, IsCentredInTheUsableDesktopAndWhollyInIt)
{
    struct Case {
        PixelRectangle desktop;
        PixelRectangle expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {320, 60, 1280, 960}},
        {{0, 0, 320, 200}, {40, 10, 240, 180}},
        // A panel on the left and one at the top take part of the screen.
        {{64, 30, 1856, 1050}, {672, 315, 640, 480}},
        {{0, 24, 800, 576}, {80, 72, 640, 480}},
        // The usable part of a second screen, right of the first.
        {{1920, 0, 1024, 600}, {2112, 60, 640, 480}},
    };
    for (const Case& testCase : cases) {
        const PixelRectangle place = initialWindowPlace(testCase.desktop);
        EXPECT_EQ(place, testCase.expected) << testCase.desktop.width << "x" << testCase.desktop.height;
        EXPECT_GE(place.x, testCase.desktop.x);
        EXPECT_GE(place.y, testCase.desktop.y);
        EXPECT_LE(place.x + place.width, testCase.desktop.x + testCase.desktop.width);
        EXPECT_LE(place.y + place.height, testCase.desktop.y + testCase.desktop.height);
    }
}

TEST(FramedWindowPlace, KeepsTheFirstSizeWhereTheFrameFitsAndShrinksWhereNot)
{
    constexpr FrameBorders openbox{.top = 20, .left = 1, .bottom = 5, .right = 1};
    struct Case {
        const char* description;
        PixelRectangle desktop;
        FrameBorders borders;
        PixelRectangle expected;
    };
    const Case cases[] = {
        {"no frame", {0, 0, 1920, 1080}, {}, {320, 60, 1280, 960}},
        {"a frame that fits beside 2x", {0, 0, 1920, 1080}, openbox, {320, 67, 1280, 960}},
        {"nine tenths too little for 2x", {0, 0, 1920, 980}, openbox, {640, 257, 640, 480}},
        {"a frame taller than a tenth of the screen", {0, 0, 400, 240}, openbox, {58, 21, 284, 213}},
        {"a tiny screen", {0, 0, 320, 200}, openbox, {44, 20, 232, 174}},
        {"a tiny screen beside a panel", {100, 16, 320, 200}, openbox, {144, 36, 232, 174}},
        {"a frame larger than the screen: the least size",
         {0, 0, 10, 10},
         FrameBorders{20, 20, 20, 20},
         {18, 19, 4, 3}},
    };
    for (const Case& testCase : cases) {
        const PixelRectangle place = framedWindowPlace(testCase.desktop, testCase.borders);
        EXPECT_EQ(place, testCase.expected) << testCase.description;
        if (place.width + testCase.borders.left + testCase.borders.right <= testCase.desktop.width) {
            EXPECT_TRUE(frameFitsIn(testCase.desktop, place, testCase.borders)) << testCase.description;
        }
        EXPECT_EQ(place.width * 3, place.height * 4) << testCase.description;
    }
}

TEST(FrameFitsIn, OnlyWhenEveryEdgeOfTheFrameIsOnTheUsableDesktop)
{
    constexpr PixelRectangle desktop{0, 24, 800, 576};
    constexpr FrameBorders frame{.top = 20, .left = 2, .bottom = 4, .right = 3};
    EXPECT_TRUE(frameFitsIn(desktop, PixelRectangle{2, 44, 795, 552}, frame));
    EXPECT_FALSE(frameFitsIn(desktop, PixelRectangle{1, 44, 795, 552}, frame)) << "left edge";
    EXPECT_FALSE(frameFitsIn(desktop, PixelRectangle{2, 43, 795, 552}, frame)) << "top edge, under the panel";
    EXPECT_FALSE(frameFitsIn(desktop, PixelRectangle{2, 44, 796, 552}, frame)) << "right edge";
    EXPECT_FALSE(frameFitsIn(desktop, PixelRectangle{2, 44, 795, 553}, frame)) << "bottom edge";
}

TEST(MinimumWindowSize, IsAQuarterOfTheScreenUnlessTheFirstSizeIsSmaller)
{
    EXPECT_EQ(minimumWindowSize(PixelSize{1280, 960}), (PixelSize{160, 120}));
    EXPECT_EQ(minimumWindowSize(PixelSize{240, 180}), (PixelSize{160, 120}));
    EXPECT_EQ(minimumWindowSize(PixelSize{100, 75}), (PixelSize{100, 75}));
}

} // namespace
} // namespace biorhythm
