/*
 * Looks each code up in codePage437, with an unsigned index because char may be signed, and
 * appends the character as UTF-8.
 */
#include "platform/web/PageText.h"

#include "platform/screen/Glyphs.h"
#include "platform/text/Utf8.h"

namespace biorhythm {

std::string pageTextFromCodes(std::string_view codes)
{
    std::string text;
    for (const char code : codes) {
        const auto index = static_cast<std::uint8_t>(code);
        appendUtf8(text, index == 0 ? U' ' : codePage437[index]);
    }
    return text;
}

} // namespace biorhythm
