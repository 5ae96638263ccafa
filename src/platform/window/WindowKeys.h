#pragma once

#include <array>
#include <string_view>

namespace biorhythm {

// One of the keys the window keeps for itself, as the help overlay (Ctrl+F1),
// the usage text, the README and the manual page all list them.
struct WindowKeyHelp {
    // The keys, ", " between two that do the same.
    std::string_view keys;
    std::string_view action;
};

// Every key the window keeps, in the order the help lists them. A new
// window key belongs here, in KeyTranslation's dispatch and in the README
// and manual page, which a test holds to this table.
inline constexpr std::array<WindowKeyHelp, 8> windowKeys = {{
    {"F11, Alt+Enter", "full screen, or back to the window"},
    {"Ctrl+F11", "scaling: sharp 4:3, whole rows, whole pixels"},
    {"Ctrl+F10", "colours: EGA, or high contrast"},
    {"Ctrl+F5, Print Screen", "save the screen as a PNG file"},
    {"Ctrl+V, Ctrl+Shift+V, Shift+Insert", "type the clipboard's first line"},
    {"Ctrl+B", "keep the chart's birth date for the next start, or forget it"},
    {"Ctrl+F1", "these keys, until the next key"},
    {"Ctrl+Q", "end the program, as closing the window does"},
}};

} // namespace biorhythm
