#include "platform/web/PageKeys.h"

#include "platform/services/KeyQueue.h"
#include "platform/text/CodePage437.h"
#include "platform/text/Utf8.h"

#include <array>
#include <vector>

namespace biorhythm {

namespace {

struct NamedKey {
    std::string_view name;
    std::string_view key;
};

using namespace std::string_view_literals;

// What the window gives for the same keys. F11 is the browser's full screen,
// as it is the window's, and types nothing.
constexpr std::array<NamedKey, 25> namedKeys{{
    {"Enter", "\r"},         {"Backspace", "\b"},       {"Escape", "\x1b"},         {"Tab", "\t"},
    {"ArrowUp", "\0\x48"sv}, {"ArrowLeft", "\0\x4b"sv}, {"ArrowRight", "\0\x4d"sv}, {"ArrowDown", "\0\x50"sv},
    {"Home", "\0\x47"sv},    {"End", "\0\x4f"sv},       {"PageUp", "\0\x49"sv},     {"PageDown", "\0\x51"sv},
    {"Insert", "\0\x52"sv},  {"Delete", "\0\x53"sv},    {"F1", "\0\x3b"sv},         {"F2", "\0\x3c"sv},
    {"F3", "\0\x3d"sv},      {"F4", "\0\x3e"sv},        {"F5", "\0\x3f"sv},         {"F6", "\0\x40"sv},
    {"F7", "\0\x41"sv},      {"F8", "\0\x42"sv},        {"F9", "\0\x43"sv},         {"F10", "\0\x44"sv},
    {"F12", "\0\x86"sv},
}};

// A name of exactly one well-formed character.
std::optional<char32_t> singleCharacter(std::string_view keyName)
{
    const std::vector<char32_t> characters = decodeUtf8(keyName);
    if (characters.size() != 1) {
        return std::nullopt;
    }
    std::string encoded;
    appendUtf8(encoded, characters.front());
    if (encoded != keyName) {
        return std::nullopt;
    }
    return characters.front();
}

} // namespace

std::optional<std::string> pcKeyOfPageKey(std::string_view keyName)
{
    for (const NamedKey& named : namedKeys) {
        if (named.name == keyName) {
            return std::string(named.key);
        }
    }
    const std::optional<char32_t> character = singleCharacter(keyName);
    if (!character) {
        return std::nullopt;
    }
    if (const std::optional<std::uint8_t> code = codePage437Code(*character)) {
        return std::string(1, static_cast<char>(*code));
    }
    return std::nullopt;
}

} // namespace biorhythm
