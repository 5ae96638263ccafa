#include "platform/window/ClipboardReader.h"

#include "platform/window/SelectionTransfers.h"

#include <SDL.h>

#include <chrono>
#include <string_view>

namespace biorhythm {

namespace {

// The longest a paste holds the window up, waiting for the selection's
// owner: short enough to pass unnoticed, and ample for an owner on the same
// machine, which answers within a few milliseconds even with megabytes.
constexpr std::chrono::milliseconds answerTime{100};

ClipboardText sdlText(PasteSource source)
{
    char* const held = source == PasteSource::clipboard ? SDL_GetClipboardText() : SDL_GetPrimarySelectionText();
    const std::unique_ptr<char, decltype(&SDL_free)> text(held, &SDL_free);
    // SDL gives an empty text when nothing is held and when the text
    // cannot be had: when text is offered, its program did not send it.
    if (!text || *text == '\0') {
        const SDL_bool offered =
            source == PasteSource::clipboard ? SDL_HasClipboardText() : SDL_HasPrimarySelectionText();
        return {.outcome = offered == SDL_TRUE ? PasteOutcome::noAnswer : PasteOutcome::empty, .text = {}};
    }
    return {.outcome = PasteOutcome::text, .text = text.get()};
}

} // namespace

ClipboardReader::ClipboardReader() : transfers_(std::make_unique<SelectionTransfers>()) {}

ClipboardReader::~ClipboardReader() = default;

ClipboardText ClipboardReader::read(PasteSource source)
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") {
        return sdlText(source);
    }
    return transfers_->read(source == PasteSource::clipboard ? "CLIPBOARD" : "PRIMARY", answerTime);
}

} // namespace biorhythm
