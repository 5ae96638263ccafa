#include "platform/window/DisplaySystem.h"

#include "platform/window/ComposeCache.h"
#include "platform/window/DisplayFailureMessage.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/WaylandLog.h"
#include "platform/window/WaylandSeatProbe.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace biorhythm {

namespace {

// With no session bus named and none at its usual place, libdbus would
// start one for the X display the moment SDL looks for it (dbus-launch and
// a dbus-daemon that outlive the program). An address it cannot use keeps
// it from that; nothing the program does needs the bus.
void keepFromStartingASessionBus()
{
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
        return;
    }
    const char* const runtimeDirectory = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDirectory != nullptr && *runtimeDirectory != '\0') {
        struct stat found {};
        const std::string socket = std::string(runtimeDirectory) + "/bus";
        if (::stat(socket.c_str(), &found) == 0 && S_ISSOCK(found.st_mode)) {
            return;
        }
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

} // namespace

void prepareVideo()
{
    keepFromStartingASessionBus();
    useComposeCache();
}

std::string displayRefusal()
{
    return keepWaylandFromASeatlessCompositor();
}

std::string windowFailureMessage(std::string_view reason)
{
    const DisplaySettings settings{.display = std::getenv("DISPLAY"),
                                   .waylandDisplay = std::getenv("WAYLAND_DISPLAY"),
                                   .videoDriver = std::getenv("SDL_VIDEODRIVER")};
    return displayFailureMessage(reason, settings);
}

bool startVideo()
{
    const QuietWaylandProbe quiet;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void watchForDisplayLoss()
{
    reportLostXServer();
}

bool displayConnectionLost(SDL_Window& window)
{
    return waylandDisplayLost(window);
}

void reportLostConnection()
{
    reportLostCompositor();
}

} // namespace biorhythm
