#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {

class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a key script into PC keys: one key per character, with \r or \n
// Enter, \b Backspace, \e Esc, \t Tab, \\ a backslash, \xNN any code, \< a
// literal "<", and <Left>, <Right>, <Up>, <Down>, <Home>, <End>, <PgUp>,
// <PgDn>, <Ins>, <Del>, <F1> to <F12> for keys without a character.
std::vector<std::string> parseKeyScript(std::string_view script);

} // namespace biorhythm
