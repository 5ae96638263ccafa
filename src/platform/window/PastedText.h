#pragma once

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

} // namespace biorhythm
