/*
 * Translates the browser's key names into the key texts the program reads. A name is looked up in
 * two fixed tables first, and only then tried as a single typed character with a code page 437
 * code. The same tables supply the list of named keys, so a key added to one is both translated
 * and listed.
 */
#include "platform/web/PageKeys.h"

#include "platform/services/PcKeys.h"
#include "platform/text/CodePage437.h"
#include "platform/text/Utf8.h"

#include <array>
#include <vector>

namespace biorhythm {

namespace {

// A named key that gives one character code.
struct CharacterKey {
    std::string_view name;
    char code;
};

// A named key that has no character and gives an extended key built from its scan code.
struct ScanKey {
    std::string_view name;
    char scan;
};

// What the window gives for the same keys.
constexpr std::array characterKeys{
    CharacterKey{"Enter", keyCode::enter},
    CharacterKey{"Backspace", keyCode::backspace},
    CharacterKey{"Escape", keyCode::escape},
    CharacterKey{"Tab", keyCode::tab},
};

// clang-format off
constexpr std::array scanKeys{
    ScanKey{"ArrowUp", scanCode::up},         ScanKey{"ArrowLeft", scanCode::left},
    ScanKey{"ArrowRight", scanCode::right},   ScanKey{"ArrowDown", scanCode::down},
    ScanKey{"Home", scanCode::home},          ScanKey{"End", scanCode::end},
    ScanKey{"PageUp", scanCode::pageUp},      ScanKey{"PageDown", scanCode::pageDown},
    ScanKey{"Insert", scanCode::insert},      ScanKey{"Delete", scanCode::del},
    ScanKey{"F1", scanCode::f1},              ScanKey{"F2", scanCode::f2},
    ScanKey{"F3", scanCode::f3},              ScanKey{"F4", scanCode::f4},
    ScanKey{"F6", scanCode::f6},              ScanKey{"F7", scanCode::f7},
    ScanKey{"F8", scanCode::f8},              ScanKey{"F9", scanCode::f9},
    ScanKey{"F10", scanCode::f10},            ScanKey{"F12", scanCode::f12},
};
// clang-format on

// A name of exactly one well-formed character.
std::optional<char32_t> singleCharacter(std::string_view keyName)
{
    const std::vector<char32_t> characters = decodeUtf8(keyName);
    // Names such as "Shift" or "F5" decode to several characters and are turned away here, as is
    // an empty name.
    if (characters.size() != 1) {
        return std::nullopt;
    }
    std::string encoded;
    appendUtf8(encoded, characters.front());
    // Writing the character back must give the very same bytes. A malformed sequence that happened
    // to decode to one character differs here and is refused.
    if (encoded != keyName) {
        return std::nullopt;
    }
    return characters.front();
}

} // namespace

std::optional<std::string> pcKeyOfPageKey(std::string_view keyName)
{
    for (const CharacterKey& key : characterKeys) {
        if (key.name == keyName) {
            return std::string(1, key.code);
        }
    }
    for (const ScanKey& key : scanKeys) {
        if (key.name == keyName) {
            return extendedKey(key.scan);
        }
    }
    const std::optional<char32_t> character = singleCharacter(keyName);
    if (!character) {
        return std::nullopt;
    }
    if (const std::optional<std::uint8_t> code = codePage437Code(*character)) {
        // Codes above 127 are kept as raw bytes: "é" is code 130, which is negative where char is
        // signed, so convert to unsigned before using it as a number.
        return std::string(1, static_cast<char>(*code));
    }
    return std::nullopt;
}

// The views point at string literals, so they stay valid for the whole run. The character keys
// come first, then the scan keys, 4 + 20 = 24 names.
std::vector<std::string_view> pageKeyNames()
{
    std::vector<std::string_view> names;
    names.reserve(characterKeys.size() + scanKeys.size());
    for (const CharacterKey& key : characterKeys) {
        names.push_back(key.name);
    }
    for (const ScanKey& key : scanKeys) {
        names.push_back(key.name);
    }
    return names;
}

} // namespace biorhythm
