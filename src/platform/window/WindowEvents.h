#pragma once

#include "platform/services/KeyQueue.h"
#include "platform/window/KeyTranslation.h"

#include <SDL_events.h>

namespace biorhythm {

class SdlWindow;

// What one of the window's events asks of it besides the keys it types.
struct EventOutcome {
    bool redraw = false;
    bool reload = false;
    // The pointer moved over the window, or came into it.
    bool moved = false;
    WindowCommand command = WindowCommand::none;
};

// Pushes onto `keys` what `event` types, and says what else it asks for.
// Closing the window (or Ctrl+Q) raises ProgramStop(0).
EventOutcome handleWindowEvent(const SDL_Event& event, SdlWindow& window, KeyQueue& keys);

// A modifier pressed alone is the start of a key, not a key.
bool modifierAlone(const SDL_Event& event);

} // namespace biorhythm
