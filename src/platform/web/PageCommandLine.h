#pragma once

#include <string>
#include <string_view>

namespace biorhythm {

// The command line of the page: the query of its address (with or without
// its "?"), percent escapes decoded, then read as a command line on Linux
// is: UTF-8 in code page 437 codes (codePage437FromUtf8), leading blanks
// removed.
std::string commandLineFromQuery(std::string_view query);

} // namespace biorhythm
