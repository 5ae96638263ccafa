#pragma once

#include <string>
#include <string_view>

namespace biorhythm {

// What the environment named as the display to use; a null pointer where a
// variable is not set.
struct DisplaySettings {
    const char* display = nullptr;
    const char* waylandDisplay = nullptr;
    const char* videoDriver = nullptr;
};

// The one line for standard error when no window can be opened: SDL's
// reason and the displays that were tried, or that none was named. The
// values are quoted escaped; the line ends in a line feed.
std::string displayFailureMessage(std::string_view reason, const DisplaySettings& settings);

// The line for standard error when the display the window was on went
// away: "biorhythm: the display went away", with the display named in
// `settings` (the X display or the compositor) quoted escaped after it.
std::string displayLostMessage(const DisplaySettings& settings);

} // namespace biorhythm
