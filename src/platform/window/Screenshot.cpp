#include "platform/window/Screenshot.h"

#include "platform/files/FileNames.h"
#include "platform/files/FileReplacement.h"
#include "platform/png/PngEncoding.h"
#include "platform/screen/ScreenPicture.h"
#include "platform/text/EscapedText.h"

#include <array>
#include <cstdio>

namespace biorhythm {

std::string screenshotName(const std::tm& localTime, int attempt)
{
    std::array<char, 64> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d-%H%M%S", &localTime);
    std::string name = "biorhythm-" + std::string(stamp.data());
    // Pictures taken within the same second share a stamp, and the attempt number tells them
    // apart: attempt 2 ends in -2.png.
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return name + ".png";
}

std::string saveScreenshot(const EmulatedScreen& screen, const std::string& directory, const std::tm& localTime,
                           PaletteChoice palette)
{
    FileReplacement file(FileReplacement::NewFileIn{directory});
    file.write(encodePng(ScreenPicture(screen, 1, false, palette)));
    return file.commitUnderFreeName([&localTime](int attempt) { return screenshotName(localTime, attempt); });
}

ScreenshotReport savedScreenshotReport(const std::string& saved)
{
    return ScreenshotReport{.message = "biorhythm: saved the screen as " + shownPath(saved),
                            .title = "Saved " + escapedText(lastName(saved))};
}

ScreenshotReport failedScreenshotReport(const std::string& reason)
{
    return ScreenshotReport{.message = "biorhythm: cannot save the screen: " + reason, .title = "Screen not saved"};
}

} // namespace biorhythm
