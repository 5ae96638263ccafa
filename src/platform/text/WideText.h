#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// Texts between the program's UTF-8 and the UTF-16 of Windows' calls
// (paths, the command line, what the console shows). Only Windows sources
// use it.

// `text` in UTF-16; nothing when it is not UTF-8 (no file has such a name).
std::optional<std::wstring> wideFromUtf8(std::string_view text);
// The same for showing: bytes that are not UTF-8 become U+FFFD.
std::wstring shownWideFromUtf8(std::string_view text);
// `text` in UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view text);

} // namespace biorhythm
