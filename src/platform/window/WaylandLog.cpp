#include "platform/window/WaylandLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace biorhythm {

namespace {

void dropMessage(const char* /*format*/, va_list /*arguments*/) {}

// What libwayland's own handler does.
void printMessage(const char* format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
}

// libwayland looks for its socket in the runtime folder, which must be
// named by an absolute path; without one it complains on every look.
bool runtimeFolderMissing()
{
    const char* const folder = std::getenv("XDG_RUNTIME_DIR");
    return folder == nullptr || folder[0] != '/';
}

} // namespace

QuietWaylandProbe::QuietWaylandProbe()
{
    if (!runtimeFolderMissing()) {
        return;
    }
    // The same library SDL loads when it looks for a compositor: loaded
    // here only where it would complain, and left loaded for SDL.
    void* const library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    setLogHandler_ = reinterpret_cast<LogHandlerSetter>(dlsym(library, "wl_log_set_handler_client"));
    if (setLogHandler_ != nullptr) {
        setLogHandler_(dropMessage);
    }
}

QuietWaylandProbe::~QuietWaylandProbe()
{
    if (setLogHandler_ != nullptr) {
        setLogHandler_(printMessage);
    }
}

} // namespace biorhythm
