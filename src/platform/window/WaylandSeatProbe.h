#pragma once

#include <string>

namespace biorhythm {

// What a Wayland compositor was found to offer.
enum class WaylandSeat {
    offered,
    missing,
    // No compositor answered, or the connection was one only SDL may take.
    unknown,
};

// Connects to the compositor SDL would (WAYLAND_DISPLAY, else wayland-0,
// in XDG_RUNTIME_DIR) and asks in one round trip for what it offers:
// whether a seat, the keyboard and pointer of its user, is among that. A
// connection handed over in WAYLAND_SOCKET can be taken only once, so it is
// left to SDL and the answer is unknown.
WaylandSeat waylandSeat();

// SDL's Wayland driver crashes as it starts on a compositor that offers no
// seat (it sets up its pointer from the seat's). Called before SDL starts
// its video, where SDL might start that driver: without a seat the window
// opens on the X display where one is named, which is said on standard
// error; without one either, the reason no window can open is returned.
// Empty otherwise.
std::string keepWaylandFromASeatlessCompositor();

} // namespace biorhythm
