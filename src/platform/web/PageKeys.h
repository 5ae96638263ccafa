#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// The PC key (one character, or code 0 and a scan code) of a key the page
// took, named by the browser's `KeyboardEvent.key` in UTF-8: Enter,
// Backspace, Escape, Tab, the arrows, Home, End, PageUp, PageDown, Insert,
// Delete, F1 to F10 and F12, or one typed character, which gives its code
// page 437 code. Anything else, and a character code page 437 cannot show,
// gives no key.
std::optional<std::string> pcKeyOfPageKey(std::string_view keyName);

} // namespace biorhythm
