/*
 * Holds the README, the manual page and the help's own lines against one table, windowKeys, so
 * that a key added there and left out of any of them fails a test. An entry may name several keys.
 * The first test splits them with keysOf and looks for each by itself, while the second looks for
 * the entry's text whole, as the help shows it.
 */
#include "platform/window/WindowKeys.h"
#include "platform/window/HelpOverlay.h"

#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {
namespace {

// Each key of one entry: "F11, Alt+Enter" is F11 and Alt+Enter.
std::vector<std::string> keysOf(const WindowKeyHelp& entry)
{
    std::vector<std::string> keys;
    std::string_view rest = entry.keys;
    while (!rest.empty()) {
        // For "F11, Alt+Enter" the comma is at 3: the key is the first 3 characters and the rest
        // starts at 5. With no comma the key is all that is left, and the rest must be emptied by
        // hand, since npos + 2 wraps round to 1.
        const std::size_t comma = rest.find(", ");
        keys.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 2);
    }
    return keys;
}

// The README and the manual page list the keys the window keeps; they
// follow the table the help is made from.
TEST(WindowKeys, TheReadmeAndTheManualPageNameEveryKeyTheHelpShows)
{
    const std::string readme = contentOf(BIORHYTHM_SOURCE_DIR "/README.md");
    const std::string manualPage = contentOf(BIORHYTHM_SOURCE_DIR "/share/man/biorhythm.1.in");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manualPage.empty());
    const std::size_t keysSection = manualPage.find(".SH KEYS");
    ASSERT_NE(keysSection, std::string::npos);
    // The search for the next heading starts one past this one, or it would find ".SH KEYS" again.
    // If KEYS is the last section, the length is larger than what remains and substr stops at the
    // end.
    const std::string manualKeys =
        manualPage.substr(keysSection, manualPage.find(".SH", keysSection + 1) - keysSection);
    for (const WindowKeyHelp& entry : windowKeys) {
        for (const std::string& key : keysOf(entry)) {
            EXPECT_NE(readme.find("`" + key + "`"), std::string::npos) << key << " is not in the README";
            // roff writes a hyphen in a key's name as "\-", and two words in quotes.
            std::string roff;
            for (const char character : key) {
                roff += character == '-' ? std::string("\\-") : std::string(1, character);
            }
            bool named = manualKeys.find("\"" + roff + "\"") != std::string::npos;
            // A bare key must stand between a space and a space or line end, so that F1 is not
            // taken as found inside F11.
            for (const char after : {' ', '\n'}) {
                named = named || manualKeys.find(" " + roff + after) != std::string::npos;
            }
            EXPECT_TRUE(named) << key << " is not under KEYS in the manual page";
        }
    }
}

TEST(WindowKeys, TheHelpListsEveryKeyAndTheFoldersInUse)
{
    const std::vector<std::string> lines = helpLines(WindowFolders{
        .screenshots = "/home/ada/Pictures", .settings = "/home/ada/.config/biorhythm/settings", .birthDate = ""});
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    for (const WindowKeyHelp& entry : windowKeys) {
        const std::string expected = std::string(entry.keys);
        EXPECT_NE(all.find(expected), std::string::npos) << expected;
        EXPECT_NE(all.find(std::string(entry.action)), std::string::npos) << entry.action;
    }
    // The line end after the path shows that nothing is cut off or added behind it.
    EXPECT_NE(all.find("/home/ada/Pictures\n"), std::string::npos);
    EXPECT_NE(all.find("/home/ada/.config/biorhythm/settings\n"), std::string::npos);
    EXPECT_NE(all.find("Birth date:  none"), std::string::npos) << all;
}

} // namespace
} // namespace biorhythm
