#include "platform/window/WindowSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace biorhythm {
namespace {

TEST(WindowSettings, EverySettingReadsBackAsItWasWritten)
{
    for (const ScalingMode mode : {ScalingMode::sharp, ScalingMode::wholeRows, ScalingMode::wholePixels}) {
        for (const bool fullScreen : {false, true}) {
            for (const PaletteChoice palette : {PaletteChoice::ega, PaletteChoice::highContrast}) {
                const WindowSettings settings{.scaling = mode, .fullScreen = fullScreen, .palette = palette};
                const ParsedWindowSettings parsed = parseWindowSettings(formatWindowSettings(settings));
                EXPECT_EQ(parsed.fault, "");
                EXPECT_EQ(parsed.settings, settings) << formatWindowSettings(settings);
            }
        }
    }
}

TEST(WindowSettings, TheFileIsOneNameAndValueALine)
{
    EXPECT_EQ(formatWindowSettings(WindowSettings{
                  .scaling = ScalingMode::wholeRows, .fullScreen = true, .palette = PaletteChoice::highContrast}),
              "# The window's settings, written by biorhythm as they change.\n"
              "scaling=whole-rows\n"
              "full-screen=yes\n"
              "palette=high-contrast\n");
}

TEST(WindowSettings, ReadsWhatAPersonMightWrite)
{
    struct Case {
        const char* text;
        WindowSettings expected;
    };
    const Case cases[] = {
        {"", {}},
        {"scaling=whole-pixels\n", {.scaling = ScalingMode::wholePixels, .fullScreen = false}},
        {"full-screen=yes", {.scaling = ScalingMode::sharp, .fullScreen = true}},
        {"# a comment\n\n  scaling = whole-rows  \r\nfull-screen\t=\tyes\r\n",
         {.scaling = ScalingMode::wholeRows, .fullScreen = true}},
        {"scaling=whole-rows\nscaling=sharp\n", {.scaling = ScalingMode::sharp, .fullScreen = false}},
        // A file of an earlier build, without the palette, keeps the EGA colours.
        {"scaling=sharp\nfull-screen=no\n", {}},
        {" palette = high-contrast ", {.palette = PaletteChoice::highContrast}},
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
        {"palette=high contrast", "line 1: palette is \"high contrast\", not ega or high-contrast"},
    };
    for (const Case& testCase : cases) {
        const ParsedWindowSettings parsed = parseWindowSettings(testCase.text);
        EXPECT_EQ(parsed.fault, testCase.fault) << testCase.text;
        EXPECT_EQ(parsed.settings, WindowSettings{}) << testCase.text;
    }
}

} // namespace
} // namespace biorhythm
