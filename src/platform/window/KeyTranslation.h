#pragma once

#include <SDL_events.h>

#include <string>
#include <vector>

namespace biorhythm {

// The keys the window keeps for itself, which the program never sees (the
// help lists them from windowKeys, WindowKeys.h).
enum class WindowCommand {
    none,
    toggleFullscreen, // F11, Alt+Enter
    close,            // Ctrl+Q, as the window manager's close
    saveScreen,       // Ctrl+F5, Print Screen
    cycleScaling,     // Ctrl+F11
    switchPalette,    // Ctrl+F10: the EGA colours or high contrast
    paste,            // Ctrl+V, Ctrl+Shift+V, Shift+Insert: the clipboard
    pasteSelection,   // the middle mouse button: the primary selection
    showHelp,         // Ctrl+F1: the window's keys, until the next key
    keepBirthDate,    // Ctrl+B: keep the chart's birth date, or forget it
};

// What one SDL event means at the keyboard (or the mouse): the PC keys it types (one
// character, or code 0 and a scan code), or a key the window keeps for
// itself.
struct TranslatedEvent {
    std::vector<std::string> keys;
    WindowCommand command = WindowCommand::none;
};

// The only place that knows SDL's key codes. Characters come from text
// input events, so that keyboard layouts and input methods work; key-down
// events give only the keys that type no text, which text input never
// delivers, so that no key arrives twice.
TranslatedEvent translateEvent(const SDL_Event& event);

} // namespace biorhythm
