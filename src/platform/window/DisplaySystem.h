#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace biorhythm {

// What the window asks of the display system where a Linux desktop (X11,
// Wayland) and Windows differ. On Linux these call the pieces only a Linux
// desktop has (the session bus, libX11's Compose cache, the Wayland seat
// probe and log, the display's loss); on Windows, which has one display
// system that is always there, they do what little it needs.

// Sets the environment and SDL's hints that must be in place before SDL
// starts its video.
void prepareVideo();

// Why no window can open, found before SDL starts its video (which would
// crash there); empty when nothing is known against it.
std::string displayRefusal();

// The line for standard error when no window can be opened, for SDL's
// `reason`: on Linux with the displays that were tried (DISPLAY,
// WAYLAND_DISPLAY), which Windows does not have.
std::string windowFailureMessage(std::string_view reason);

// Starts SDL's video subsystem; false, with SDL's error set, when it could
// not start.
bool startVideo();

// Once the video has started: from now on a display that goes away ends
// the program with its own line (DisplayLoss.h).
void watchForDisplayLoss();

// Whether SDL's quit event came because the display closed the window's
// connection, and the line that says so.
bool displayConnectionLost(SDL_Window& window);
void reportLostConnection();

} // namespace biorhythm
