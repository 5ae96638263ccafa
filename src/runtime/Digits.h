#pragma once

#include <optional>

namespace biorhythm {

// The digits the program reads in dates, numbers, key scripts and
// addresses are ASCII whatever the locale, and a text's bytes above 127 are
// characters of code page 437, never digits; the C library's isdigit and
// isxdigit follow the locale and take a negative char as undefined.

// '0' to '9'.
constexpr bool isDecimalDigit(char character) noexcept
{
    return character >= '0' && character <= '9';
}

// What a hexadecimal digit is worth, 0 to 15, in either case; nothing for
// any other character.
constexpr std::optional<int> hexDigitValue(char character) noexcept
{
    if (isDecimalDigit(character)) {
        return character - '0';
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return std::nullopt;
}

} // namespace biorhythm
