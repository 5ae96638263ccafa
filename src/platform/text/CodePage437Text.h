#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace biorhythm {

// What stands in the program's text for a character that code page 437
// cannot show: not a digit, so that in a date it separates like any other.
inline constexpr char unshownCharacter = '?';

// The one code that stands for a character: itself below 128, else its code
// page 437 form, else unshownCharacter.
char codePage437Form(char32_t character);

// Text as Linux hands it over (UTF-8) in the program's own character set,
// one code per character. Bytes that are not UTF-8 pass through one for
// one, so that text in another 8-bit set still reaches the program whole.
std::string codePage437FromUtf8(std::string_view text);

// The program's text back as Linux shows it: codes below 128 as they are
// (control codes too, for a message to escape), the others as the UTF-8 of
// the characters they show.
std::string utf8FromCodePage437(std::string_view text);

// Codes as the screen shows them, in UTF-8, for a terminal or the page's
// words: every code as the character its glyph draws, control codes
// included, and code 0, whose glyph is blank, as a blank (a terminal would
// show the zero byte as nothing).
std::string utf8AsShown(std::string_view codes);

} // namespace biorhythm
