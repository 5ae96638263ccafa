#pragma once

#include "platform/screen/PaletteChoice.h"

#include <ctime>
#include <string>

namespace biorhythm {

class EmulatedScreen;

// biorhythm-YYYY-MM-DD-HHMMSS.png at the first attempt, then with -2, -3 ...
// before the extension.
std::string screenshotName(const std::tm& localTime, int attempt);

// Saves the screen as biorhythm-shot writes it (640 x 350, palette index =
// colour number, in the colours of `palette`, the window's) into
// `directory` under the first of those names that no file holds, and
// returns its path; the file appears only when it is whole. Throws
// std::runtime_error, leaving nothing behind, when it cannot.
std::string saveScreenshot(const EmulatedScreen& screen, const std::string& directory, const std::tm& localTime,
                           PaletteChoice palette = PaletteChoice::ega);

// What the user is told of one press of the key: a line for standard error
// and a window title to show for a moment.
struct ScreenshotReport {
    std::string message;
    std::string title;
};
ScreenshotReport savedScreenshotReport(const std::string& saved);
ScreenshotReport failedScreenshotReport(const std::string& reason);

} // namespace biorhythm
