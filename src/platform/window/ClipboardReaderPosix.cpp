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

} // namespace

ClipboardReader::ClipboardReader() : transfers_(std::make_unique<SelectionTransfers>()) {}

ClipboardReader::~ClipboardReader() = default;

std::optional<ClipboardText> ClipboardReader::readSelection(PasteSource source)
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") {
        return std::nullopt;
    }
    return transfers_->read(source == PasteSource::clipboard ? "CLIPBOARD" : "PRIMARY", answerTime);
}

} // namespace biorhythm
