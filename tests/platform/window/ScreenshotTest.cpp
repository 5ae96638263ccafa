/*
 * Checks that a screen is saved as a PNG under a name built from the local time, with a count
 * added when that name is taken. The saved bytes are compared with what writeScreenPng writes for
 * the same screen, and the folder's names are listed afterwards to catch leftovers. The last test
 * covers the wording of the reports for a saved and a failed picture.
 */
#include "platform/window/Screenshot.h"

#include "platform/png/PngImage.h"
#include "platform/screen/EmulatedScreen.h"
#include "support/FileContents.h"
#include "support/PngWriting.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

// A fixed moment makes a second save want the same name as the first. Month, day, hour, minute and
// second all have one digit, so a missing leading zero would show: 7:04:09 must become 070409.
std::tm aMoment()
{
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 2; // March
    moment.tm_mday = 5;
    moment.tm_hour = 7;
    moment.tm_min = 4;
    moment.tm_sec = 9;
    return moment;
}

EmulatedScreen someScreen()
{
    EmulatedScreen screen;
    screen.setBackgroundColour(1);
    screen.setTextColour(14);
    screen.printText("Chart for March 15");
    screen.drawLine(0, 349, 639, 0, 12, 0xFFFF);
    return screen;
}

TEST(Screenshot, NamesCarryTheLocalTimeAndThenACount)
{
    // The first attempt carries no count; the count starts at 2 and is not padded.
    for (const auto& [attempt, name] :
         std::vector<std::pair<int, std::string>>{{1, "biorhythm-2026-03-05-070409.png"},
                                                  {2, "biorhythm-2026-03-05-070409-2.png"},
                                                  {10, "biorhythm-2026-03-05-070409-10.png"}}) {
        EXPECT_EQ(screenshotName(aMoment(), attempt), name);
    }
}

TEST(Screenshot, SavesWhatTheHeadlessRendererWritesUnderTheFirstFreeName)
{
    const ScratchDirectory scratch;
    const EmulatedScreen screen = someScreen();
    // The reference lies in the same folder as the screenshots, so it also turns up in the list of
    // names at the end.
    writeScreenPng(scratch / "reference.png", screen);

    const fs::path first = saveScreenshot(screen, scratch.path(), aMoment());
    EXPECT_EQ(first, scratch / "biorhythm-2026-03-05-070409.png");
    EXPECT_EQ(contentOf(first), contentOf(scratch / "reference.png"));

    // Files already there, of any kind, keep their names and content.
    std::ofstream(scratch / "biorhythm-2026-03-05-070409-2.png") << "someone else's";
    fs::create_directory(scratch / "biorhythm-2026-03-05-070409-3.png");
    // This link points to nothing, so fs::exists would call the name free, and a plain open for
    // writing would follow the link and create "nowhere". The name has to count as taken all the
    // same.
    fs::create_symlink(scratch / "nowhere", scratch / "biorhythm-2026-03-05-070409-4.png");
    // Same moment again: the plain name and the counts 2, 3 and 4 are occupied by a file, a file,
    // a directory and a link, which leaves 5.
    const fs::path fifth = saveScreenshot(screen, scratch.path(), aMoment());
    EXPECT_EQ(fifth, scratch / "biorhythm-2026-03-05-070409-5.png");
    EXPECT_EQ(contentOf(fifth), contentOf(scratch / "reference.png"));
    EXPECT_EQ(contentOf(scratch / "biorhythm-2026-03-05-070409-2.png"), "someone else's");
    EXPECT_EQ(contentOf(first), contentOf(scratch / "reference.png"));
    EXPECT_FALSE(fs::exists(scratch / "nowhere"));

    // Nothing else is left behind.
    EXPECT_EQ(namesIn(scratch.path()),
              (std::set<std::string>{"reference.png", "biorhythm-2026-03-05-070409.png",
                                     "biorhythm-2026-03-05-070409-2.png", "biorhythm-2026-03-05-070409-3.png",
                                     "biorhythm-2026-03-05-070409-4.png", "biorhythm-2026-03-05-070409-5.png"}));
}

TEST(Screenshot, AFailureThrowsAndLeavesNothing)
{
    const ScratchDirectory scratch;
    // The folder to save in is not made when it is missing; the list of names below would show it.
    EXPECT_THROW(saveScreenshot(someScreen(), scratch / "missing", aMoment()), std::runtime_error);
    std::ofstream(scratch / "a-file") << "x";
    EXPECT_THROW(saveScreenshot(someScreen(), scratch / "a-file", aMoment()), std::runtime_error);
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"a-file"});
}

TEST(Screenshot, ReportsNameTheFileOrTheReason)
{
    // The title has only the file's name, while the message gives the whole path.
    const ScreenshotReport saved = savedScreenshotReport("/home/me/Pictures/biorhythm-2026-03-05-070409.png");
    EXPECT_EQ(saved.message, "biorhythm: saved the screen as /home/me/Pictures/biorhythm-2026-03-05-070409.png");
    EXPECT_EQ(saved.title, "Saved biorhythm-2026-03-05-070409.png");
    // A directory name from the environment may hold control bytes.
    EXPECT_EQ(savedScreenshotReport("/tmp/\x1b]2;x\a/biorhythm-1.png").message,
              "biorhythm: saved the screen as /tmp/\\e]2;x\\x07/biorhythm-1.png");

    const ScreenshotReport failed = failedScreenshotReport("cannot write /full: No space left on device");
    EXPECT_EQ(failed.message, "biorhythm: cannot save the screen: cannot write /full: No space left on device");
    // The reason goes only into the message; the title stays the same short text.
    EXPECT_EQ(failed.title, "Screen not saved");
}

} // namespace
} // namespace biorhythm
