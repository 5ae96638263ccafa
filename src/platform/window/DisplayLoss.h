#pragma once

#include <SDL.h>

namespace biorhythm {

// A display server that goes away while the window is open ends the
// program with status 1 and one line on standard error, "biorhythm: the
// display went away (...)", naming the display, whether it was an X server
// or a Wayland compositor.

// For X11: Xlib ends the program at once when it loses its server,
// whatever call it was in; from now on that line is written in place of
// its own, once, however many of the program's connections (the paste has
// one of its own) find the server gone. Nothing for another video driver.
void reportLostXServer();

// For Wayland: SDL says only that the program should quit (SDL_QUIT) when
// the compositor closes the connection. Whether that is what happened to
// the connection of `window`; false for another video driver.
bool waylandDisplayLost(SDL_Window& window);

// Writes the line for a lost compositor to standard error.
void reportLostCompositor();

} // namespace biorhythm
