#include "platform/window/HelpOverlay.h"

#include "platform/window/WindowText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// A line too long is broken at a space, its continuation under its second
// column; one that fits, or has no second column, keeps its own start; a
// word longer than the room is broken where it must be.
TEST(HelpOverlay, LinesAreBrokenAtSpacesUnderTheirSecondColumn)
{
    struct Case {
        const char* line;
        std::size_t columns;
        const char* expected; // the lines, each ended by "\n"
    };
    const Case cases[] = {
        {"Ctrl+Q      end the program", 40, "Ctrl+Q      end the program\n"},
        {"Ctrl+B      keep the chart's birth date for the next start", 30,
         "Ctrl+B      keep the chart's\n            birth date for the\n            next start\n"},
        {"Settings:    C:\\users\\ada\\AppData\\Roaming\\biorhythm\\settings", 30,
         "Settings:    C:\\users\\ada\\AppD\n             ata\\Roaming\\biorh\n             ythm\\settings\n"},
        {"Any key takes this away.", 10, "Any key\ntakes this\naway.\n"},
        {"", 10, "\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(joined(linesWithin({test.line}, test.columns)), test.expected) << test.line;
    }
}

// Ctrl+F1 in a window of 640 pixels (80 columns, two of margin on each
// side): the help, folders of Windows' length and all, is painted whole,
// nothing of it in the box's margins, where a line cut short at the edge
// would show.
TEST(HelpOverlay, TheHelpFitsAWindowOf640Pixels)
{
    const std::vector<std::string> lines =
        helpLines(WindowFolders{.screenshots = "C:\\users\\ada\\Pictures",
                                .settings = "C:\\users\\ada\\AppData\\Roaming\\biorhythm\\settings",
                                .birthDate = "C:\\users\\ada\\AppData\\Roaming\\biorhythm\\bio"});
    constexpr int width = 640;
    constexpr int height = 480;
    std::vector<std::uint32_t> pixels(std::size_t{width} * height, 0);
    paintHelpOverlay(lines, PixelSize{width, height}, pixels.data(), width);
    int textPixels = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
            if (pixel != 0 && pixel != windowTextBackground) {
                ++textPixels;
                ASSERT_TRUE(x >= 16 && x < width - 16) << "text in the margin at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(textPixels, 0);
    for (const std::string& line : linesWithin(lines, 76)) {
        EXPECT_LE(line.size(), 76u) << line;
    }
}

} // namespace
} // namespace biorhythm
