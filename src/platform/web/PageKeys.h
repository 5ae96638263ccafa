#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {

// The PC key (one character, or code 0 and a scan code) of a key the page
// took, named by the browser's `KeyboardEvent.key` in UTF-8: one of
// pageKeyNames(), or one typed character, which gives its code page 437
// code. Anything else, and a character code page 437 cannot show, gives no
// key.
std::optional<std::string> pcKeyOfPageKey(std::string_view keyName);

// The names of the keys without a character that the page takes, as
// web/keys.js lists them: Enter, Backspace, Escape, Tab, the arrows, Home,
// End, PageUp, PageDown, Insert, Delete, F1 to F4, F6 to F10 and F12. The
// browser keeps F5 (reload) and F11 (full screen), as the window keeps F11.
std::vector<std::string_view> pageKeyNames();

} // namespace biorhythm
