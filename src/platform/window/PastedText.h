#pragma once

#include "platform/text/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {

// The most keys one paste types: more than any date or answer needs, and
// little enough that a clipboard holding a whole document does not keep the
// program busy typing it.
inline constexpr std::size_t longestPaste = 80;

// The keys a paste types: the first line of `clipboardText` (UTF-8), each
// character in its code page 437 form as on the command line, and none that
// would arrive as a control key (Enter, Backspace, Esc, ...), whether it was
// a control character or a symbol that shares such a code. Bytes that are
// not UTF-8 are dropped, as in typed text.
std::vector<std::string> pastedKeys(std::string_view clipboardText);

// Whether `clipboardText`, the start of a longer text, already holds all
// that a paste of the whole would type: a line break, or the longest paste.
bool holdsAWholePaste(std::string_view clipboardText);

// A paste's text as it arrives, piece by piece: only the characters the
// paste types are kept, so that a text of any size, even one whose owner
// never stops sending, costs no more memory than a paste's keys, and each
// piece is looked at once.
class PasteGathering {
public:
    // The next piece of the text, UTF-8; a character may be cut between
    // two pieces. Nothing is taken once the gathering is whole().
    void add(std::string_view piece);
    // Whether no later piece could change what the paste types: its first
    // line ended, or the longest paste was reached.
    bool whole() const noexcept { return whole_; }
    // The characters kept, as UTF-8: pastedKeys gives from it the keys it
    // gives from the whole text.
    const std::string& text() const noexcept { return text_; }

private:
    Utf8Decoder decoder_;
    std::string text_;
    std::size_t keptCount_ = 0;
    bool whole_ = false;
};

} // namespace biorhythm
