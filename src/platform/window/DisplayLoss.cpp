#include "platform/window/DisplayLoss.h"

#include "platform/window/DisplayFailureMessage.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace biorhythm {

namespace {

bool currentDriverIs(std::string_view name)
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) == name;
}

// Made before the server can go, so that the handler only writes it.
std::string lostXServerMessage;

// Each connection that finds the server gone calls this, the paste's on a
// thread of its own as well as SDL's: only the first says so, and it ends
// the process at once. Left to Xlib, each would write the line and call
// exit(), which destroys the line while another thread still writes it.
int reportAndEnd(Display* /*display*/)
{
    static std::atomic_flag reported;
    if (reported.test_and_set()) {
        // Another thread is ending the process.
        for (;;) {
            pause();
        }
    }
    std::fputs(lostXServerMessage.c_str(), stderr);
    std::fflush(stderr);
    // As Xlib would end it after its own message, but without destroying
    // what other threads may be using.
    std::_Exit(1);
}

} // namespace

void reportLostXServer()
{
    if (!currentDriverIs("x11")) {
        return;
    }
    lostXServerMessage = displayLostMessage(DisplaySettings{.display = std::getenv("DISPLAY")});
    XSetIOErrorHandler(reportAndEnd);
}

bool waylandDisplayLost(SDL_Window& window)
{
    if (!currentDriverIs("wayland")) {
        return false;
    }
    SDL_SysWMinfo information{};
    SDL_VERSION(&information.version);
    if (SDL_GetWindowWMInfo(&window, &information) != SDL_TRUE || information.subsystem != SDL_SYSWM_WAYLAND
        || information.info.wl.display == nullptr) {
        return false;
    }
    // libwayland keeps the connection's first error for good: a closed
    // socket, or a protocol error the compositor reported before closing it.
    return wl_display_get_error(information.info.wl.display) != 0;
}

void reportLostCompositor()
{
    const std::string message = displayLostMessage(DisplaySettings{.waylandDisplay = std::getenv("WAYLAND_DISPLAY")});
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace biorhythm
