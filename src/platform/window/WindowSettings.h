#pragma once

#include "platform/screen/PaletteChoice.h"
#include "platform/screen/WindowGeometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {

// What the window keeps from one run to the next.
struct WindowSettings {
    ScalingMode scaling = ScalingMode::sharp;
    bool fullScreen = false;
    // The window's place and size out of full screen (its inside, in the
    // desktop's units), once it has been shown.
    std::optional<PixelRectangle> windowPlace = std::nullopt;
    PaletteChoice palette = PaletteChoice::ega;
    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// The word for a mode in the settings file ("sharp", "whole-rows",
// "whole-pixels") and the words for it in the window's title.
std::string_view scalingModeWord(ScalingMode mode);
std::string_view scalingModeTitle(ScalingMode mode);
// The words for a palette in the window's title.
std::string_view paletteTitle(PaletteChoice palette);

// Where a window kept at `saved` opens again: there, when all of it lies on
// one of the `usableDesktops` and it is no smaller than a window can be made
// (minimumWindowSize), else nowhere (the window takes its first size and
// place as on a first run).
std::optional<PixelRectangle> restoredWindowPlace(const std::optional<PixelRectangle>& saved,
                                                  const std::vector<PixelRectangle>& usableDesktops);

// The settings file's text: one "name=value" a line.
std::string formatWindowSettings(const WindowSettings& settings);

// Settings read back from such a text. Blank lines and lines starting with
// '#' are passed over, blanks around names and values too; a name missing
// from the text keeps its default.
struct ParsedWindowSettings {
    WindowSettings settings;
    // Empty when the whole text was understood; otherwise what was not, as
    // "line N: ...", and `settings` are the defaults.
    std::string fault;
};
ParsedWindowSettings parseWindowSettings(std::string_view text);

} // namespace biorhythm
