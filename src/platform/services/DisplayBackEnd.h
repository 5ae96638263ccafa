#pragma once

#include "platform/services/KeyQueue.h"
#include "platform/services/StartModeConsole.h"

#include <chrono>
#include <optional>

namespace biorhythm {

class EmulatedScreen;

// What a back end (window, headless or web page) adds to the shared emulated
// screen.
class DisplayBackEnd {
public:
    virtual ~DisplayBackEnd() = default;

    // Brings up the 640 x 350 graphics screen; raises invalidArgument (5)
    // and leaves everything as it was when it cannot.
    virtual void openGraphicsDisplay() = 0;

    // Gives the display back in the mode found at start.
    virtual void restoreStartDisplay() = 0;

    // Waits up to `timeout` (for ever when empty) for key presses, which it
    // appends to `keys`, having first made what `screen` holds visible; a
    // timeout of zero only looks for keys, as the program is still drawing.
    // A timed look may wait until something arrives instead when the screen
    // is as the previous look left it and that look found nothing: a caller
    // that polls would only look again and again for the same nothing.
    // It may end the run by raising ProgramStop (the window was closed, a
    // script ran out).
    virtual void waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                             std::optional<std::chrono::milliseconds> timeout) = 0;

    virtual StartModeConsole& startModeConsole() = 0;
};

} // namespace biorhythm
