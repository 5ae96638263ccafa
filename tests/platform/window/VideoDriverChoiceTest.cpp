#include "platform/window/VideoDriverChoice.h"

#include <gtest/gtest.h>

namespace biorhythm {
namespace {

TEST(VideoDriverChoice, InvisibleDriversCountOnlyWhenTheUserAskedForThem)
{
    struct Case {
        const char* driver;
        const char* requested;
        bool showsNothing;
    };
    const Case cases[] = {
        {"x11", "", false},
        {"wayland", "x11", false}, // whatever SDL found instead of the request is visible
        {"KMSDRM", "", false},
        {"offscreen", "", true}, // the silent fallback when no display server answers
        {"dummy", "", true},
        {"offscreen", "x11", true},
        {"offscreen", "offscreenx", true}, // a longer name is another name
        {"offscreen", "offscreen", false},
        {"offscreen", "OffScreen", false},
        {"dummy", "x11,dummy", false},
        {"dummy", "dummy,x11", false},
        {"dummy", "x11,offscreen", true},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(showsNothing(testCase.driver, testCase.requested), testCase.showsNothing)
            << testCase.driver << " with SDL_VIDEODRIVER=\"" << testCase.requested << "\"";
    }
}

} // namespace
} // namespace biorhythm
