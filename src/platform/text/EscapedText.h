#pragma once

#include <string>
#include <string_view>

namespace biorhythm {

// User input as it may be quoted in a message on a terminal: printable
// UTF-8 as it is, and every other byte written out so that none of it can
// move the cursor, retitle the window or confuse the reader. Escape is "\e",
// a backslash "\\", and every other control byte (C0, DEL, and the C1 codes
// U+0080 to U+009F) and every byte that is not part of well-formed UTF-8 is
// "\x" and two hexadecimal digits, the notation the key scripts read.
std::string escapedText(std::string_view text);

} // namespace biorhythm
