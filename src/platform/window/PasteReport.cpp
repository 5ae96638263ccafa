#include "platform/window/PasteReport.h"

namespace biorhythm {

std::optional<PasteReport> pasteReport(PasteOutcome outcome, PasteSource source)
{
    const std::string held = source == PasteSource::clipboard ? "the clipboard" : "the selection";
    std::string reason;
    switch (outcome) {
    case PasteOutcome::text:
        return std::nullopt;
    case PasteOutcome::empty:
        reason = held + " is empty";
        break;
    case PasteOutcome::noText:
        reason = held + " holds no text";
        break;
    case PasteOutcome::noAnswer:
        reason = "the program holding " + held + " did not answer";
        break;
    }
    return PasteReport{.message = "biorhythm: nothing pasted: " + reason, .title = "Nothing pasted: " + reason};
}

} // namespace biorhythm
