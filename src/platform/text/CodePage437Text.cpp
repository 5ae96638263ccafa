/*
 * Converts text between UTF-8 and the one-byte codes of code page 437. Input goes through a
 * decoder byte by byte and each finished character is looked up; the way back indexes the
 * codePage437 table.
 */
#include "platform/text/CodePage437Text.h"

#include "platform/text/CodePage437.h"
#include "platform/text/Utf8.h"

#include <optional>

namespace biorhythm {

char codePage437Form(char32_t character)
{
    // U+0041 stays 65, U+00E9 becomes 130, and U+20AC, which the page lacks, becomes '?'.
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    const std::optional<std::uint8_t> code = codePage437Code(character);
    return code ? static_cast<char>(*code) : unshownCharacter;
}

std::string codePage437FromUtf8(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size());
    Utf8Decoder decoder;
    for (const char byte : text) {
        Utf8Decoder::Output output = decoder.feed(static_cast<std::uint8_t>(byte));
        // Stray bytes came before the character, so they are added first.
        converted += output.strayBytes;
        if (output.character) {
            converted += codePage437Form(*output.character);
        }
    }
    // A text ending in the middle of a character still has bytes held in the decoder.
    converted += decoder.finish();
    return converted;
}

std::string utf8FromCodePage437(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size());
    for (const char code : text) {
        const auto byte = static_cast<std::uint8_t>(code);
        if (byte < 0x80) {
            converted += code;
        } else {
            // The cast to unsigned above keeps this index within 128 to 255 where char is signed.
            appendUtf8(converted, codePage437[byte]);
        }
    }
    return converted;
}

std::string utf8AsShown(std::string_view codes)
{
    std::string shown;
    shown.reserve(codes.size());
    for (const char code : codes) {
        const auto index = static_cast<std::uint8_t>(code);
        appendUtf8(shown, index == 0 ? U' ' : codePage437[index]);
    }
    return shown;
}

} // namespace biorhythm
