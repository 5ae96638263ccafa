#pragma once

#include "platform/screen/PaletteChoice.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace biorhythm {

class EmulatedScreen;

// The environment a screenshot's folder is chosen from; each a null pointer
// when unset.
struct PicturesEnvironment {
    const char* picturesDirectory = nullptr; // $XDG_PICTURES_DIR
    const char* home = nullptr;              // $HOME
    const char* configHome = nullptr;        // $XDG_CONFIG_HOME
};

// Where the window's screenshot key saves, the first that is a directory
// of: $XDG_PICTURES_DIR; the pictures folder of user-dirs.dirs in
// $XDG_CONFIG_HOME (default ~/.config); ~/Pictures. Else $HOME, and the
// current directory (in full) only when HOME is unset or empty.
std::filesystem::path screenshotDirectory(const PicturesEnvironment& environment);

// biorhythm-YYYY-MM-DD-HHMMSS.png at the first attempt, then with -2, -3 ...
// before the extension.
std::string screenshotName(const std::tm& localTime, int attempt);

// Saves the screen as biorhythm-shot writes it (640 x 350, palette index =
// colour number, in the colours of `palette`, the window's) into
// `directory` under the first of those names that no file holds, and
// returns its path; the file appears only when it is whole. Throws
// std::runtime_error, leaving nothing behind, when it cannot.
std::filesystem::path saveScreenshot(const EmulatedScreen& screen, const std::filesystem::path& directory,
                                     const std::tm& localTime, PaletteChoice palette = PaletteChoice::ega);

// What the user is told of one press of the key: a line for standard error
// and a window title to show for a moment.
struct ScreenshotReport {
    std::string message;
    std::string title;
};
ScreenshotReport savedScreenshotReport(const std::filesystem::path& saved);
ScreenshotReport failedScreenshotReport(const std::string& reason);

} // namespace biorhythm
