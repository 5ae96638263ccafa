#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace biorhythm {

class EmulatedScreen;

// Edits one line at the cursor of `screen`, taking keys from `nextKey`
// (which waits), and returns the first field of what was typed. The whole
// line as it stands is kept in `lineShown`, when given, for a display that
// repeats it in words: emptied at the start, then set at each change.
std::string editLine(EmulatedScreen& screen, const std::function<std::string()>& nextKey,
                     std::string* lineShown = nullptr);

// The first field of an entered line: leading blanks, tabs and line feeds
// dropped, a quoted field up to its closing quote, any other up to the first
// comma.
std::string firstField(std::string_view line);

} // namespace biorhythm
