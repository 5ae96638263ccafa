#pragma once

#include "platform/window/WindowSettings.h"

#include <optional>
#include <string>

namespace biorhythm {

// Where the window's settings are kept: "settings" in the folder of the
// program's own files (keptFilesFolder); nowhere without one.
std::optional<std::string> settingsPath(const std::optional<std::string>& keptFolder);

// The settings are a best effort, loaded and saved alike: a file that
// cannot be used costs the user the settings it holds and a line on
// standard error, never the window.

struct LoadedSettings {
    WindowSettings settings;
    // Empty, or the line for standard error when the file could not be read
    // or understood and the defaults are used instead.
    std::string message;
    // False when the path holds something other than a regular file, which
    // is to be left alone: the settings are then not kept.
    bool keepable = true;
};

// The settings in the file at `path`; the defaults, and no message, when
// there is no such file yet.
LoadedSettings loadSettings(const std::string& path);

// Writes the file whole, as the screenshot is written, making its directory
// when there is none. Empty when saved; else the line for standard error
// with the reason, the file left as it was and nothing opened at the path
// that is not a regular file.
std::string saveSettings(const std::string& path, const WindowSettings& settings);

} // namespace biorhythm
