#include "platform/window/DisplaySystem.h"

#include "platform/text/EscapedText.h"

namespace biorhythm {

// The window is sized and drawn in the monitor's device pixels, as on
// Linux, so that whole rows and whole pixels are whole on the screen: each
// monitor's own DPI, as the program's manifest declares too, and SDL left
// from scaling the window's size for it.
void prepareVideo()
{
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
}

std::string displayRefusal()
{
    return {};
}

std::string windowFailureMessage(std::string_view reason)
{
    const std::string shownReason = reason.empty() ? std::string("no reason given") : escapedText(reason);
    return "biorhythm: cannot open a window: " + shownReason + "\n";
}

bool startVideo()
{
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Windows' desktop does not go away under a running program.
void watchForDisplayLoss() {}

bool displayConnectionLost(SDL_Window& /*window*/)
{
    return false;
}

void reportLostConnection() {}

} // namespace biorhythm
