#pragma once

#include <string>
#include <string_view>

namespace biorhythm {

// Code page 437 codes as the UTF-8 text of the characters they show, for the
// page's words; code 0 shows blank, as on the screen.
std::string pageTextFromCodes(std::string_view codes);

} // namespace biorhythm
