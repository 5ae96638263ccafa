#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// Paths and the system's words between the program's UTF-8 and the UTF-16
// of Windows' calls. Only the Windows sources of this folder use it.

// `text` in UTF-16; nothing when it is not UTF-8 (no file has such a name).
std::optional<std::wstring> wideFromUtf8(std::string_view text);
// `text` in UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view text);
// The system's words for the error `code` (GetLastError's), in UTF-8 and
// without the line end Windows puts after them.
std::string windowsErrorText(unsigned long code);

} // namespace biorhythm
