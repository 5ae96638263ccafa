#pragma once

#include <string>

namespace biorhythm {

// The keys of a PC keyboard as the program reads them, the one vocabulary
// the window, the key scripts and the page translate their keys into. A key
// with a character is its one code; a key without one is two, code 0 and
// its scan code (extendedKey).
namespace keyCode {
inline constexpr char backspace = 8;
inline constexpr char tab = 9;
inline constexpr char enter = 13;
inline constexpr char escape = 27;
} // namespace keyCode

namespace scanCode {
inline constexpr char f1 = 59;
inline constexpr char f2 = 60;
inline constexpr char f3 = 61;
inline constexpr char f4 = 62;
inline constexpr char f5 = 63;
inline constexpr char f6 = 64;
inline constexpr char f7 = 65;
inline constexpr char f8 = 66;
inline constexpr char f9 = 67;
inline constexpr char f10 = 68;
inline constexpr char home = 71;
inline constexpr char up = 72;
inline constexpr char pageUp = 73;
inline constexpr char left = 75;
inline constexpr char right = 77;
inline constexpr char end = 79;
inline constexpr char down = 80;
inline constexpr char pageDown = 81;
inline constexpr char insert = 82;
inline constexpr char del = 83;
// F11 and F12 came later than the others, far from them in the codes.
inline constexpr char f11 = static_cast<char>(133);
inline constexpr char f12 = static_cast<char>(134);
} // namespace scanCode

inline std::string extendedKey(char scan)
{
    return std::string{'\0', scan};
}

} // namespace biorhythm
