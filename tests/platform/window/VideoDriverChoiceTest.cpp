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

// A driver wrongly counted as having pixels of its own gets the renderers
// ruled out, and then no window opens at all (Wayland); one wrongly counted
// as without would move X11 onto a renderer.
TEST(VideoDriverChoice, OnlyDriversWithTheirOwnWindowPixelsGoWithoutARenderer)
{
    struct Case {
        const char* driver;
        bool ownPixels;
    };
    const Case cases[] = {
        {"x11", true},   {"X11", true},      {"windows", true}, {"offscreen", true},
        {"dummy", true}, {"wayland", false}, {"KMSDRM", false}, {"cocoa", false},
        {"x1", false},   {"x11x", false},    {"", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(hasOwnWindowPixels(testCase.driver), testCase.ownPixels) << '"' << testCase.driver << '"';
    }
}

// SDL's Wayland driver crashes on a compositor with no seat; the program
// asks the compositor first wherever SDL may start that driver, and only
// there, since asking costs a connection.
TEST(VideoDriverChoice, WaylandMayStartWhereAskedForOrWhereNoXDisplayIsNamed)
{
    struct Case {
        const char* requested;
        const char* xDisplay;
        bool mayStart;
    };
    const Case cases[] = {
        {"", "", true},    // SDL finds no X server to try first
        {"", ":0", false}, // SDL takes X11 first
        {"wayland", ":0", true},
        {"Wayland", "", true},
        {"x11", "", false},
        {"x11,wayland", ":0", true}, // X11 may fail, and then Wayland starts
        {"wayland,x11", ":0", true},
        {"waylandx", "", false},
        {"kmsdrm", "", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(mayStartWayland(testCase.requested, testCase.xDisplay), testCase.mayStart)
            << "SDL_VIDEODRIVER=\"" << testCase.requested << "\" DISPLAY=\"" << testCase.xDisplay << '"';
    }
}

} // namespace
} // namespace biorhythm
