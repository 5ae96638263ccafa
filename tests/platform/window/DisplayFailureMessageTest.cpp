/*
 * Checks the one-line messages printed when no window can be opened and when a display is lost.
 * Each row of a table pairs a reason and a set of display settings with the exact text expected,
 * down to the closing newline, so any change of wording must be made here too. A separate test
 * covers the lost display, whose line names the setting but gives no reason.
 */
#include "platform/window/DisplayFailureMessage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace biorhythm {
namespace {

// The settings tell unset from empty: {} gives "neither DISPLAY nor WAYLAND_DISPLAY is set", while
// .display = "" gives DISPLAY="".
struct MessageCase {
    const char* description;
    std::string reason;
    DisplaySettings settings;
    std::string line;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of MessageCase; a
// failing case is then shown by its description.
void PrintTo(const MessageCase& message, std::ostream* stream)
{
    *stream << message.description;
}

class DisplayFailureMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(DisplayFailureMessageTest, GivesTheReasonAndWhatWasTriedInOneLine)
{
    const MessageCase& message = GetParam();
    EXPECT_EQ(displayFailureMessage(message.reason, message.settings), message.line) << message.description;
}

// Control bytes must come out as visible text, or a value could break the line or steer the
// terminal. Escape is written \e and the others as \x with two hex digits: a line feed in the
// reason becomes \x0a, a bell in DISPLAY \x07.
INSTANTIATE_TEST_SUITE_P(
    Settings, DisplayFailureMessageTest,
    testing::Values(
        MessageCase{"nothing named",
                    "No available video device",
                    {},
                    "biorhythm: cannot open a window: No available video device "
                    "(neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
        MessageCase{"an X display",
                    "x",
                    {.display = ":93"},
                    "biorhythm: cannot open a window: x (tried DISPLAY=\":93\")\n"},
        MessageCase{"a Wayland display",
                    "x",
                    {.waylandDisplay = "wayland-1"},
                    "biorhythm: cannot open a window: x (tried WAYLAND_DISPLAY=\"wayland-1\")\n"},
        MessageCase{"both, and a driver asked for",
                    "x11 not available",
                    {.display = ":0", .waylandDisplay = "wayland-0", .videoDriver = "x11"},
                    "biorhythm: cannot open a window: x11 not available (tried DISPLAY=\":0\" and "
                    "WAYLAND_DISPLAY=\"wayland-0\", with SDL_VIDEODRIVER=\"x11\")\n"},
        MessageCase{"set but empty", "x", {.display = ""}, "biorhythm: cannot open a window: x (tried DISPLAY=\"\")\n"},
        MessageCase{"control bytes in a value and in the reason",
                    "bad\nline",
                    {.display = ":1\x1b]2;PWNED\a"},
                    "biorhythm: cannot open a window: bad\\x0aline (tried DISPLAY=\":1\\e]2;PWNED\\x07\")\n"},
        MessageCase{"no reason from SDL",
                    "",
                    {.display = ":1"},
                    "biorhythm: cannot open a window: no reason given (tried DISPLAY=\":1\")\n"}),
    [](const testing::TestParamInfo<MessageCase>& caseInfo) { return "Case" + std::to_string(caseInfo.index); });

// A lost X server and a lost compositor give the same line, naming the one
// that went.
TEST(DisplayLostMessage, NamesTheDisplayThatWentAway)
{
    EXPECT_EQ(displayLostMessage({.display = ":5"}), "biorhythm: the display went away (DISPLAY=\":5\")\n");
    EXPECT_EQ(displayLostMessage({.waylandDisplay = "wayland-1"}),
              "biorhythm: the display went away (WAYLAND_DISPLAY=\"wayland-1\")\n");
    // The escape byte is made visible in this message too, not only in the one for a failed start.
    EXPECT_EQ(displayLostMessage({.waylandDisplay = "w\x1b[2J"}),
              "biorhythm: the display went away (WAYLAND_DISPLAY=\"w\\e[2J\")\n");
    // SDL's default compositor, wayland-0, where nothing is named.
    EXPECT_EQ(displayLostMessage({}), "biorhythm: the display went away\n");
}

} // namespace
} // namespace biorhythm
