#pragma once

#include <memory>
#include <optional>
#include <string>

namespace biorhythm {

// Which selection a paste takes its text from.
enum class PasteSource {
    clipboard, // Ctrl+V and the other paste keys
    primary,   // the middle button: the text last selected
};

// What asking for a selection's text came to.
enum class PasteOutcome {
    text,     // the text, whole or as much of it as a paste types
    empty,    // nothing is held, or the text held is empty
    noText,   // what is held has no text form
    noAnswer, // the program holding it did not answer in time
};

struct ClipboardText {
    PasteOutcome outcome = PasteOutcome::empty;
    // UTF-8; at least the first line, or as much of it as a paste types.
    std::string text;
};

class SelectionTransfers;

// Reads the clipboard or the primary selection for a paste without ever
// holding the window up for long, nor taking the selection from its owner.
// On X11 it asks the owner itself, on a connection of its own, and the
// owner's answer is read on a thread of its own: the paste waits at most
// 100 ms for the first line, and whatever the owner still sends after that
// is read to its end and dropped, so that the owner is never left half way
// through a transfer; an owner that answers late finds its requestor still
// there. Elsewhere (Wayland) SDL reads it: there the
// text is offered only through SDL's own connection, and SDL waits at most
// 14 ms for each piece of it. On Windows SDL reads the clipboard, which the
// system hands over at once.
class ClipboardReader {
public:
    ClipboardReader();
    // Stops every transfer still going and waits for their threads.
    ~ClipboardReader();
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;

    // Needs SDL's video subsystem started (it asks which driver runs).
    ClipboardText read(PasteSource source);

private:
    // The text through the program's own transfer, where it makes one (X11:
    // ClipboardReaderPosix.cpp); nothing where SDL reads it.
    std::optional<ClipboardText> readSelection(PasteSource source);

    std::unique_ptr<SelectionTransfers> transfers_;
};

} // namespace biorhythm
