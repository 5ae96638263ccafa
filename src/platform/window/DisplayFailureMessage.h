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

} // namespace biorhythm
