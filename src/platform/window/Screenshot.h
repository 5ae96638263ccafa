#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace biorhythm {

class EmulatedScreen;

// Where the window's screenshot key saves: the directory $XDG_PICTURES_DIR
// names when it is set and is a directory, else ~/Pictures when that is
// one, else the current directory (in full). Either argument may be null
// (unset).
std::filesystem::path screenshotDirectory(const char* picturesDirectory, const char* home);

// biorhythm-YYYY-MM-DD-HHMMSS.png at the first attempt, then with -2, -3 ...
// before the extension.
std::string screenshotName(const std::tm& localTime, int attempt);

// Saves the screen as biorhythm-shot writes it (640 x 350, palette index =
// colour number) into `directory` under the first of those names that no
// file holds, and returns its path; the file appears only when it is whole.
// Throws std::runtime_error, leaving nothing behind, when it cannot.
std::filesystem::path saveScreenshot(const EmulatedScreen& screen, const std::filesystem::path& directory,
                                     const std::tm& localTime);

// What the user is told of one press of the key: a line for standard error
// and a window title to show for a moment.
struct ScreenshotReport {
    std::string message;
    std::string title;
};
ScreenshotReport savedScreenshotReport(const std::filesystem::path& saved);
ScreenshotReport failedScreenshotReport(const std::string& reason);

} // namespace biorhythm
