/*
 * Turns the text of a key script into a list of keys in one pass from left to right. A backslash
 * or a "<" is handed to a helper, which finds position on that character, returns the key and
 * moves position past all it has read. Any other character is a key by itself. Malformed notation
 * throws, so the caller gets either the whole list or none of it.
 */
#include "platform/headless/KeyScript.h"

#include "platform/services/PcKeys.h"
#include "platform/text/EscapedText.h"
#include "runtime/Digits.h"

#include <array>
#include <optional>
#include <utility>

namespace biorhythm {

namespace {

// Pairs the name written between "<" and ">" with the scan code from which extendedKey makes the
// key.
struct NamedKey {
    std::string_view name;
    char scan;
};

// clang-format off
constexpr std::array namedKeys{
    NamedKey{"Left", scanCode::left},     NamedKey{"Right", scanCode::right},
    NamedKey{"Up", scanCode::up},         NamedKey{"Down", scanCode::down},
    NamedKey{"Home", scanCode::home},     NamedKey{"End", scanCode::end},
    NamedKey{"PgUp", scanCode::pageUp},   NamedKey{"PgDn", scanCode::pageDown},
    NamedKey{"Ins", scanCode::insert},    NamedKey{"Del", scanCode::del},
    NamedKey{"F1", scanCode::f1},         NamedKey{"F2", scanCode::f2},
    NamedKey{"F3", scanCode::f3},         NamedKey{"F4", scanCode::f4},
    NamedKey{"F5", scanCode::f5},         NamedKey{"F6", scanCode::f6},
    NamedKey{"F7", scanCode::f7},         NamedKey{"F8", scanCode::f8},
    NamedKey{"F9", scanCode::f9},         NamedKey{"F10", scanCode::f10},
    NamedKey{"F11", scanCode::f11},       NamedKey{"F12", scanCode::f12},
};
// clang-format on

std::string escapedKey(std::string_view script, std::size_t& position)
{
    if (position + 1 >= script.size()) {
        throw KeyScriptError("key script ends in a lone backslash");
    }
    const char code = script[position + 1];
    // Moved past the backslash and its letter before the switch, so that \x finds its digits at
    // position.
    position += 2;
    switch (code) {
    case 'r':
    case 'n':
        return std::string(1, keyCode::enter);
    case 'b':
        return std::string(1, keyCode::backspace);
    case 'e':
        return std::string(1, keyCode::escape);
    case 't':
        return std::string(1, keyCode::tab);
    case '\\':
        return "\\";
    case '<':
        return "<";
    case 'x': {
        // Each digit is looked at only if the script reaches that far, so a script ending in "\x4"
        // is refused rather than read past its end.
        const std::optional<int> high = position < script.size() ? hexDigitValue(script[position]) : std::nullopt;
        const std::optional<int> low =
            position + 1 < script.size() ? hexDigitValue(script[position + 1]) : std::nullopt;
        if (!high || !low) {
            throw KeyScriptError("key script has \\x without two hexadecimal digits");
        }
        position += 2;
        // For \x41 this is 4 * 16 + 1 = 65, the letter A. \x00 gives a string holding one null
        // character, not an empty one.
        return std::string(1, static_cast<char>(*high * 16 + *low));
    }
    default:
        // The length is given because code is a single character with no null after it.
        throw KeyScriptError("key script has an unknown escape \\" + escapedText(std::string_view(&code, 1)));
    }
}

std::string namedKey(std::string_view script, std::size_t& position)
{
    // For "<Left>" at position 0 the bracket is found at 5, the name is the 4 characters from 1,
    // and position moves on to 6.
    const std::size_t close = script.find('>', position);
    if (close == std::string_view::npos) {
        throw KeyScriptError("key script has a \"<\" without \">\" (write \\< for the character)");
    }
    const std::string_view name = script.substr(position + 1, close - position - 1);
    for (const NamedKey& key : namedKeys) {
        // Names must match exactly, case included: "<left>" and "<>" are both refused as unknown.
        if (key.name == name) {
            position = close + 1;
            return extendedKey(key.scan);
        }
    }
    throw KeyScriptError("key script names an unknown key <" + escapedText(name) + ">");
}

} // namespace

std::vector<std::string> parseKeyScript(std::string_view script)
{
    std::vector<std::string> keys;
    std::size_t position = 0;
    while (position < script.size()) {
        const char character = script[position];
        if (character == '\\') {
            keys.push_back(escapedKey(script, position));
        } else if (character == '<') {
            keys.push_back(namedKey(script, position));
        } else {
            // One key per byte: a character that takes two bytes in UTF-8 becomes two keys. A ">"
            // with no "<" before it is an ordinary key too.
            keys.emplace_back(1, character);
            ++position;
        }
    }
    return keys;
}

} // namespace biorhythm
