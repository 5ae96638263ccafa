#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {

// The characters of a UTF-8 text. Every byte that does not start a
// well-formed character (overlong forms and surrogates included) is skipped,
// so that a confused input method cannot type garbage.
std::vector<char32_t> decodeUtf8(std::string_view text);

// Appends one character as UTF-8.
void appendUtf8(std::string& output, char32_t character);

} // namespace biorhythm
