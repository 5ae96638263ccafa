#include "platform/window/ClipboardReader.h"

#include "platform/window/PastedText.h"

#include <SDL.h>

#include <memory>
#include <utility>

namespace biorhythm {

namespace {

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
    // Only what a paste types is kept, however large the text held.
    PasteGathering gathering;
    gathering.add(text.get());
    return {.outcome = PasteOutcome::text, .text = gathering.text()};
}

} // namespace

ClipboardText ClipboardReader::read(PasteSource source)
{
    if (std::optional<ClipboardText> text = readSelection(source)) {
        return std::move(*text);
    }
    return sdlText(source);
}

} // namespace biorhythm
