#pragma once

#include <cstring>
#include <string>

namespace biorhythm {

// The system's words for an errno value, as messages about files end.
inline std::string systemError(int errorNumber)
{
    return std::strerror(errorNumber);
}

} // namespace biorhythm
