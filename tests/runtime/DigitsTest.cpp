#include "runtime/Digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <optional>

namespace biorhythm {
namespace {

// Every char, those above 127 (negative here) among them, against what
// std::from_chars, which reads ASCII digits in any locale, makes of it alone.
TEST(Digits, AreTheAsciiDigitsOfEveryCharAndNoOtherCharacter)
{
    for (int code = CHAR_MIN; code <= CHAR_MAX; ++code) {
        const char character = static_cast<char>(code);
        int decimal = 0;
        const bool readsAsDecimal = std::from_chars(&character, &character + 1, decimal, 10).ec == std::errc{};
        int hex = 0;
        const bool readsAsHex = std::from_chars(&character, &character + 1, hex, 16).ec == std::errc{};
        EXPECT_EQ(isDecimalDigit(character), readsAsDecimal) << code;
        EXPECT_EQ(hexDigitValue(character), readsAsHex ? std::optional<int>(hex) : std::nullopt) << code;
    }
}

} // namespace
} // namespace biorhythm
