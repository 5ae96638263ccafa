#pragma once

#include "platform/window/ClipboardReader.h"

#include <optional>
#include <string>

namespace biorhythm {

// Why a paste typed nothing: a line for standard error, naming the
// program, and a shorter one for the window's title.
struct PasteReport {
    std::string message;
    std::string title;
};

// The report of a paste that came to `outcome`, or none when it got text.
std::optional<PasteReport> pasteReport(PasteOutcome outcome, PasteSource source);

} // namespace biorhythm
