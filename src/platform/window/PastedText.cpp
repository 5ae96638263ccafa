#include "platform/window/PastedText.h"

#include "platform/text/CodePage437Text.h"
#include "platform/text/Utf8.h"

#include <optional>

namespace biorhythm {

namespace {

constexpr char32_t firstPrintable = 0x20;
constexpr char32_t deleteCharacter = 0x7F;
constexpr char32_t lastOtherControl = 0x9F;

bool isControl(char32_t character)
{
    return character < firstPrintable || (character >= deleteCharacter && character <= lastOtherControl);
}

// Whether a paste types `character`: it is no control character, and its
// code page 437 code is not one of a control key's.
bool typesAsKey(char32_t character)
{
    return !isControl(character) && static_cast<unsigned char>(codePage437Form(character)) >= firstPrintable;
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
        if (typesAsKey(character)) {
            keys.emplace_back(1, codePage437Form(character));
        }
    }
    return keys;
}

bool holdsAWholePaste(std::string_view clipboardText)
{
    PasteGathering gathering;
    gathering.add(clipboardText);
    return gathering.whole();
}

void PasteGathering::add(std::string_view piece)
{
    for (const char byte : piece) {
        if (whole_) {
            return;
        }
        if (byte == '\r' || byte == '\n') {
            // A character cut short by the line end is no character.
            decoder_.finish();
            whole_ = true;
            return;
        }
        const std::optional<char32_t> character = decoder_.feed(static_cast<std::uint8_t>(byte)).character;
        if (character && typesAsKey(*character)) {
            appendUtf8(text_, *character);
            ++keptCount_;
            whole_ = keptCount_ == longestPaste;
        }
    }
}

} // namespace biorhythm
