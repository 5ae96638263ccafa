#pragma once

#include "platform/window/WindowSettings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace biorhythm {

// Where the window's settings are kept: $XDG_CONFIG_HOME/biorhythm/settings
// when that names an absolute directory, else ~/.config/biorhythm/settings;
// nowhere when neither is set. Either argument may be null (unset).
std::optional<std::filesystem::path> settingsPath(const char* configHome, const char* home);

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
LoadedSettings loadSettings(const std::filesystem::path& path);

// Writes the file whole, as the screenshot is written, making its directory
// when there is none; throws std::runtime_error with the reason when it
// cannot, without opening anything at the path that is not a regular file.
void saveSettings(const std::filesystem::path& path, const WindowSettings& settings);

} // namespace biorhythm
