/*
 * Joins the arguments first and converts the whole text to code page 437 last.
 */
#include "platform/services/CommandLine.h"

#include "platform/text/CodePage437Text.h"

namespace biorhythm {

std::string joinArguments(std::span<const char* const> arguments)
{
    std::string text;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (index > 0) {
            text += ' ';
        }
        text += arguments[index];
    }
    // No arguments, or nothing but blanks, leave no start and give an empty text.
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string{} : codePage437FromUtf8(std::string_view(text).substr(start));
}

} // namespace biorhythm
