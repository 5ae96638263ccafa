/*
 * Asks the Wayland compositor whether it offers a seat and, where it offers none, steers SDL to
 * X11 or returns the reason no window can open. The registry's listener sets a flag local to the
 * probe, which turns it into the answer. Only a definite "missing" leads to any action; an unknown
 * answer leaves SDL's choice alone.
 */
#include "platform/window/WaylandSeatProbe.h"

#include "platform/text/EscapedText.h"
#include "platform/window/VideoDriverChoice.h"
#include "platform/window/WaylandLog.h"

#include <SDL.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace biorhythm {

namespace {

void noteGlobal(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
                std::uint32_t /*version*/)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        *static_cast<bool*>(data) = true;
    }
}

// libwayland aborts on an event whose listener entry is null, so removals need a handler even
// though nothing is done.
void ignoreRemovedGlobal(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener globalsListener{.global = noteGlobal, .global_remove = ignoreRemovedGlobal};

const char* variable(const char* name)
{
    const char* const value = std::getenv(name);
    return value == nullptr ? "" : value;
}

} // namespace

WaylandSeat waylandSeat()
{
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return WaylandSeat::unknown;
    }
    // Declared before the connection is tried, so that messages are already quiet then, and stay
    // so until the function returns.
    const QuietWaylandProbe quiet;
    wl_display* const display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return WaylandSeat::unknown;
    }
    // The compositor announces everything it offers as soon as the registry
    // is asked for: one round trip brings it all.
    bool seatFound = false;
    wl_registry* const registry = wl_display_get_registry(display);
    WaylandSeat answer = WaylandSeat::unknown;
    // If a step fails, the answer stays unknown: a flag still false would not prove that the seat
    // is missing.
    if (registry != nullptr && wl_registry_add_listener(registry, &globalsListener, &seatFound) == 0
        && wl_display_roundtrip(display) >= 0) {
        answer = seatFound ? WaylandSeat::offered : WaylandSeat::missing;
    }
    // The registry belongs to the connection, so it is destroyed before the disconnect.
    if (registry != nullptr) {
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return answer;
}

std::string keepWaylandFromASeatlessCompositor()
{
    const char* const xDisplay = variable("DISPLAY");
    // The order matters: no connection is made where SDL would not start Wayland anyway.
    if (!mayStartWayland(variable("SDL_VIDEODRIVER"), xDisplay) || waylandSeat() != WaylandSeat::missing) {
        return {};
    }
    const char* const named = std::getenv("WAYLAND_DISPLAY");
    if (*xDisplay == '\0') {
        // The line this goes into names WAYLAND_DISPLAY where it is set.
        return std::string("the Wayland compositor") + (named == nullptr ? " at wayland-0" : "")
               + " offers no seat: no keyboard or pointer could reach the window";
    }
    const std::string compositor =
        named == nullptr ? std::string("wayland-0") : "WAYLAND_DISPLAY=\"" + escapedText(named) + "\"";
    std::fprintf(stderr,
                 "biorhythm: the Wayland compositor at %s offers no seat: the window opens on the X display "
                 "DISPLAY=\"%s\"\n",
                 compositor.c_str(), escapedText(xDisplay).c_str());
    std::fflush(stderr);
    // A hint of lower priority would be refused where SDL_VIDEODRIVER is set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    return {};
}

} // namespace biorhythm
