#pragma once

#include <cstring>
#include <string>

namespace biorhythm {

// The system's words for an errno value, as messages about files end.
inline std::string systemError(int errorNumber)
{
    return std::strerror(errorNumber);
}

// Windows only: the system's words for the error `code` (GetLastError's),
// in UTF-8 and without the full stop and line end Windows puts after them.
std::string windowsErrorText(unsigned long code);

} // namespace biorhythm
