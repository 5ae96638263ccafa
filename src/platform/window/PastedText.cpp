#include "platform/window/PastedText.h"

#include "platform/text/CodePage437Text.h"
#include "platform/text/Utf8.h"

namespace biorhythm {

namespace {

constexpr char32_t firstPrintable = 0x20;
constexpr char32_t deleteCharacter = 0x7F;
constexpr char32_t lastOtherControl = 0x9F;

bool isControl(char32_t character)
{
    return character < firstPrintable || (character >= deleteCharacter && character <= lastOtherControl);
}

} // namespace

std::vector<std::string> pastedKeys(std::string_view clipboardText)
{
    const std::string_view firstLine = clipboardText.substr(0, clipboardText.find_first_of("\r\n"));
    std::vector<std::string> keys;
    for (const char32_t character : decodeUtf8(firstLine)) {
        if (keys.size() == longestPaste) {
            break;
        }
        if (isControl(character)) {
            continue;
        }
        const char code = codePage437Form(character);
        if (static_cast<unsigned char>(code) < firstPrintable) {
            continue;
        }
        keys.emplace_back(1, code);
    }
    return keys;
}

bool holdsAWholePaste(std::string_view clipboardText)
{
    return clipboardText.find_first_of("\r\n") != std::string_view::npos
           || pastedKeys(clipboardText).size() == longestPaste;
}

} // namespace biorhythm
