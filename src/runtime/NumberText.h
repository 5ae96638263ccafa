#pragma once

#include "runtime/NumberRules.h"

#include <string>
#include <string_view>

namespace biorhythm {

// What reading a text as a number gave: the value, and whether the text held
// a number at all. A text that holds none reads as 0, and so does one whose
// exponent lies out of range, but only the first counts as "no number".
struct NumberReading {
    Extended value = 0;
    bool holdsNumber = false;
};

// Reads the number at the start of a text (after blanks, tabs and line
// feeds); reading stops at the first character that does not fit.
NumberReading readNumberText(std::string_view text);

// The value of a text; 0 for a text that holds no number. Never fails.
Extended textToNumber(std::string_view text);

// A blank or "-", then the digits: plain for whole numbers below 10^16,
// otherwise 16 significant digits in fixed-point or exponent form. overflow
// for a value that is not finite.
std::string numberToText(Extended value);

} // namespace biorhythm
