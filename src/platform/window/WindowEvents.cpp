/*
 * Turns one SDL event into its effects: key strings pushed onto the queue, and a command and flags
 * returned to the caller. An event that ends the program leaves by throwing ProgramStop instead of
 * returning. Quit, pointer motion and window events are settled in the first switch; the rest go
 * through translateEvent().
 */
#include "platform/window/WindowEvents.h"

#include "platform/window/DisplaySystem.h"
#include "platform/window/SdlWindow.h"
#include "runtime/ProgramFailure.h"

#include <string>
#include <utility>

namespace biorhythm {

EventOutcome handleWindowEvent(const SDL_Event& event, SdlWindow& window, KeyQueue& keys)
{
    EventOutcome outcome;
    switch (event.type) {
    case SDL_QUIT:
        if (window.displayLost()) {
            reportLostConnection();
            throw ProgramStop(1);
        }
        throw ProgramStop(0);
    case SDL_MOUSEMOTION:
        outcome.moved = true;
        return outcome;
    case SDL_WINDOWEVENT:
        // Done for each window event, whatever its kind, before the close case can throw.
        window.fitFrame();
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw ProgramStop(0);
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            outcome.redraw = true;
            break;
        // The window's pixels are made anew: the picture is drawn again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            outcome.reload = true;
            break;
        case SDL_WINDOWEVENT_ENTER:
            outcome.moved = true;
            outcome.redraw = window.showsChangesOnlyWithAFrame();
            break;
        default:
            // An event that changes nothing in the picture still asks for a redraw where the
            // window shows changes only with a frame.
            outcome.redraw = window.showsChangesOnlyWithAFrame();
            break;
        }
        return outcome;
    default:
        break;
    }
    TranslatedEvent translated = translateEvent(event);
    // Checked before the keys are pushed, so a closing event leaves nothing in the queue.
    if (translated.command == WindowCommand::close) {
        throw ProgramStop(0);
    }
    outcome.command = translated.command;
    for (std::string& key : translated.keys) {
        keys.push(std::move(key));
    }
    return outcome;
}

// Reads the key member of the SDL_Event union, so `event` must be a key event.
bool modifierAlone(const SDL_Event& event)
{
    switch (event.key.keysym.sym) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
        return true;
    default:
        return false;
    }
}

} // namespace biorhythm
