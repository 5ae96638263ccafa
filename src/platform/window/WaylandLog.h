#pragma once

#include <cstdarg>

namespace biorhythm {

// libwayland writes its own errors to standard error, among them the one
// for a missing runtime folder ("error: XDG_RUNTIME_DIR is invalid or not
// set in the environment.") that comes whenever SDL merely looks for a
// compositor there. While one of these lives, and only where that folder is
// missing, libwayland's messages are dropped: the program's own line says
// why no window opened. Afterwards they go to standard error as before, so
// that a compositor's complaint about a running window still shows.
class QuietWaylandProbe {
public:
    QuietWaylandProbe();
    ~QuietWaylandProbe();
    QuietWaylandProbe(const QuietWaylandProbe&) = delete;
    QuietWaylandProbe& operator=(const QuietWaylandProbe&) = delete;

private:
    using LogHandler = void (*)(const char*, va_list);
    using LogHandlerSetter = void (*)(LogHandler);
    LogHandlerSetter setLogHandler_ = nullptr;
};

} // namespace biorhythm
