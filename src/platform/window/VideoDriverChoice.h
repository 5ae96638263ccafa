#pragma once

#include <string_view>

namespace biorhythm {

// SDL quietly falls back to a video driver that shows nothing ("offscreen",
// "dummy") when no display server answers. Such a driver counts as a
// display only when the user named it in SDL_VIDEODRIVER (a comma-separated
// list, compared without regard to case); `requestedDrivers` is that
// variable, empty when it is not set.
bool showsNothing(std::string_view driverName, std::string_view requestedDrivers);

// Whether the video driver hands the program a window's pixels of its own
// (X11's shared memory images). A driver without (Wayland, KMSDRM) gives a
// window pixels only through one of SDL's renderers, which must then be
// left allowed.
bool hasOwnWindowPixels(std::string_view driverName);

// Whether SDL may start its Wayland driver, asked for `requestedDrivers`
// (SDL_VIDEODRIVER, empty when unset) with the X display `xDisplay`
// (DISPLAY, empty when unset): where the request names it, whatever comes
// before it (a driver named first may fail); with no request, only where
// no X display is named, since SDL tries X11 first.
bool mayStartWayland(std::string_view requestedDrivers, std::string_view xDisplay);

} // namespace biorhythm
