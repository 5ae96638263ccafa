/*
 * Checks the window's settings from text to use: formatWindowSettings writes them,
 * parseWindowSettings reads them back, and restoredWindowPlace decides whether a kept place may be
 * used on the present screens. Parsing gives both settings and a fault, and an empty fault means
 * the text was accepted. The parser takes any place that is well formed, even one of a single
 * pixel; whether it is usable is judged only by restoredWindowPlace.
 */
#include "platform/window/WindowSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

TEST(WindowSettings, EverySettingReadsBackAsItWasWritten)
{
    // No place, an ordinary one, and one with negative coordinates, as on a screen left of the
    // main one, at the smallest size that can be written.
    const std::optional<PixelRectangle> places[] = {std::nullopt, PixelRectangle{100, 50, 800, 600},
                                                    PixelRectangle{-1920, -30, 1, 1}};
    for (const ScalingMode mode : {ScalingMode::sharp, ScalingMode::wholeRows, ScalingMode::wholePixels}) {
        for (const bool fullScreen : {false, true}) {
            for (const PaletteChoice palette : {PaletteChoice::ega, PaletteChoice::highContrast}) {
                for (const std::optional<PixelRectangle>& place : places) {
                    const WindowSettings settings{
                        .scaling = mode, .fullScreen = fullScreen, .windowPlace = place, .palette = palette};
                    const ParsedWindowSettings parsed = parseWindowSettings(formatWindowSettings(settings));
                    // The fault is checked beside the settings because a text that is refused
                    // gives the defaults, and one of these combinations is the defaults: by the
                    // settings alone its failure would pass unseen.
                    EXPECT_EQ(parsed.fault, "");
                    EXPECT_EQ(parsed.settings, settings) << formatWindowSettings(settings);
                }
            }
        }
    }
}

TEST(WindowSettings, TheFileIsOneNameAndValueALine)
{
    // Without a place, neither window-size nor window-place is written, so the text ends with the
    // palette.
    EXPECT_EQ(formatWindowSettings(WindowSettings{
                  .scaling = ScalingMode::wholeRows, .fullScreen = true, .palette = PaletteChoice::highContrast}),
              "# The window's settings, written by biorhythm as they change.\n"
              "scaling=whole-rows\n"
              "full-screen=yes\n"
              "palette=high-contrast\n");
    // One rectangle becomes two lines: its last two numbers are the size, 640x480, and its first
    // two the place, 10,-20.
    EXPECT_EQ(formatWindowSettings(WindowSettings{.scaling = ScalingMode::sharp,
                                                  .fullScreen = false,
                                                  .windowPlace = PixelRectangle{10, -20, 640, 480},
                                                  .palette = PaletteChoice::ega}),
              "# The window's settings, written by biorhythm as they change.\n"
              "scaling=sharp\n"
              "full-screen=no\n"
              "palette=ega\n"
              "window-size=640x480\n"
              "window-place=10,-20\n");
}

TEST(WindowSettings, ReadsWhatAPersonMightWrite)
{
    struct Case {
        const char* text;
        WindowSettings expected;
    };
    // Fields an expected value leaves out keep their defaults. Together the cases fix that blanks
    // around a name or value and a carriage return are dropped, that comments and empty lines are
    // passed over, that the last line needs no line end, that the later of two equal names wins,
    // and that size and place may come in either order.
    const Case cases[] = {
        {"", {}},
        {"scaling=whole-pixels\n",
         {.scaling = ScalingMode::wholePixels, .fullScreen = false, .windowPlace = std::nullopt}},
        {"full-screen=yes", {.scaling = ScalingMode::sharp, .fullScreen = true, .windowPlace = std::nullopt}},
        {"# a comment\n\n  scaling = whole-rows  \r\nfull-screen\t=\tyes\r\n",
         {.scaling = ScalingMode::wholeRows, .fullScreen = true}},
        {"scaling=whole-rows\nscaling=sharp\n", {.scaling = ScalingMode::sharp, .fullScreen = false}},
        // A file of an earlier build, without the palette, keeps the EGA colours.
        {"scaling=sharp\nfull-screen=no\n", {}},
        {" palette = high-contrast ", {.palette = PaletteChoice::highContrast}},
        {" window-place = 5,6 \nwindow-size=700x500\n",
         {.scaling = ScalingMode::sharp,
          .fullScreen = false,
          .windowPlace = PixelRectangle{5, 6, 700, 500},
          .palette = PaletteChoice::ega}},
        // Half a place is none: the first place is taken.
        {"window-size=700x500\n", {}},
        {"window-place=5,6\n", {}},
    };
    for (const Case& testCase : cases) {
        const ParsedWindowSettings parsed = parseWindowSettings(testCase.text);
        EXPECT_EQ(parsed.fault, "") << testCase.text;
        EXPECT_EQ(parsed.settings, testCase.expected) << testCase.text;
    }
}

TEST(WindowSettings, AFaultNamesItsLineAndGivesTheDefaults)
{
    struct Case {
        const char* text;
        std::string fault;
    };
    const Case cases[] = {
        {"full-screen=yes\nscaling=blurry\n", "line 2: scaling is \"blurry\", not sharp, whole-rows or whole-pixels"},
        {"full-screen=maybe", "line 1: full-screen is \"maybe\", not yes or no"},
        {"scaling=whole-rows\n\nfullscreen=yes", "line 3: no setting is called \"fullscreen\""},
        {"scaling whole-rows", "line 1: \"scaling whole-rows\" is not NAME=VALUE"},
        {"scaling=\x1b[31m", "line 1: scaling is \"\\e[31m\", not sharp, whole-rows or whole-pixels"},
        {"scaling=", "line 1: scaling is \"\", not sharp, whole-rows or whole-pixels"},
        {"window-size=0x480", "line 1: window-size is \"0x480\", not WIDTHxHEIGHT"},
        {"window-size=640x", "line 1: window-size is \"640x\", not WIDTHxHEIGHT"},
        {"window-size=640 x 480", "line 1: window-size is \"640 x 480\", not WIDTHxHEIGHT"},
        {"window-size=99999999x480", "line 1: window-size is \"99999999x480\", not WIDTHxHEIGHT"},
        {"window-place=5", "line 1: window-place is \"5\", not X,Y"},
        {"window-place=5,-", "line 1: window-place is \"5,-\", not X,Y"},
        {"window-place=+5,6", "line 1: window-place is \"+5,6\", not X,Y"},
        {"palette=high contrast", "line 1: palette is \"high contrast\", not ega or high-contrast"},
    };
    for (const Case& testCase : cases) {
        const ParsedWindowSettings parsed = parseWindowSettings(testCase.text);
        EXPECT_EQ(parsed.fault, testCase.fault) << testCase.text;
        EXPECT_EQ(parsed.settings, WindowSettings{}) << testCase.text;
    }
}

TEST(WindowSettings, AKeptPlaceIsRestoredOnlyWhereItStillFitsAScreen)
{
    // Two screens side by side, each as x, y, width and height: the first spans x from 0 to 1920
    // and the second from 1920 to 3200.
    const std::vector<PixelRectangle> desktops{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        std::optional<PixelRectangle> saved;
        bool restored;
    };
    // A place must lie wholly within one screen, edges included. At x 1500 a width of 800 reaches
    // 2300, past 1920, and although the second screen holds the rest, it is refused. At y 500 a
    // height of 600 reaches 1100, past 1050. At x 2000 a width of 1200 ends at 3200, just inside.
    // The smallest size is 160 by 120, and 159 or 119 fails by one side alone.
    const Case cases[] = {
        {"none kept", std::nullopt, false},
        {"on the first screen", PixelRectangle{100, 100, 800, 600}, true},
        {"filling the first screen", PixelRectangle{0, 0, 1920, 1050}, true},
        {"on the second screen", PixelRectangle{2000, 10, 1200, 900}, true},
        {"across both screens", PixelRectangle{1500, 10, 800, 600}, false},
        {"under the panel", PixelRectangle{100, 500, 800, 600}, false},
        {"left of every screen", PixelRectangle{-10, 0, 800, 600}, false},
        {"on a screen no longer there", PixelRectangle{3300, 0, 640, 480}, false},
        {"of no size", PixelRectangle{10, 10, 0, 480}, false},
        // A size no window of the program's can be made, only written into
        // the file: restored, the window would be a speck.
        {"a pixel", PixelRectangle{10, 10, 1, 1}, false},
        {"narrower than the window can be made", PixelRectangle{10, 10, 159, 480}, false},
        {"lower than the window can be made", PixelRectangle{10, 10, 640, 119}, false},
        {"as small as the window can be made", PixelRectangle{10, 10, 160, 120}, true},
    };
    for (const Case& testCase : cases) {
        const std::optional<PixelRectangle> restored = restoredWindowPlace(testCase.saved, desktops);
        EXPECT_EQ(restored.has_value(), testCase.restored) << testCase.what;
        if (testCase.restored) {
            // A place that fits comes back unchanged, neither moved nor resized.
            EXPECT_EQ(restored, testCase.saved) << testCase.what;
        }
    }
    // This place would fit the first screen above, so it is the empty list alone that refuses it.
    EXPECT_EQ(restoredWindowPlace(PixelRectangle{0, 0, 640, 480}, {}), std::nullopt) << "no screen known";
}

} // namespace
} // namespace biorhythm
