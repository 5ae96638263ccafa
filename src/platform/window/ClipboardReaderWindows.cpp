#include "platform/window/ClipboardReader.h"

namespace biorhythm {

// Windows has no X selections to transfer: no transfer is ever made.
class SelectionTransfers {};

ClipboardReader::ClipboardReader() = default;

ClipboardReader::~ClipboardReader() = default;

std::optional<ClipboardText> ClipboardReader::readSelection(PasteSource /*source*/)
{
    return std::nullopt;
}

} // namespace biorhythm
