/*
 * Keeps the program's arguments as owned texts with a parallel list of C pointers, and joins such
 * a list into one code page 437 text.
 */
#include "platform/services/CommandLine.h"

#include "platform/text/CodePage437Text.h"

namespace biorhythm {

namespace {

// Each text's characters, once the vector holding them no longer grows.
std::vector<const char*> pointersTo(const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts) {
        pointers.push_back(text.c_str());
    }
    return pointers;
}

} // namespace

// texts_ is declared before pointers_ and so is filled first; the pointers lead into its strings.
ProgramArguments::ProgramArguments(int argc, const char* const* argv)
    : texts_(systemArguments(argc, argv)), pointers_(pointersTo(texts_))
{
}

std::string joinArguments(std::span<const char* const> arguments)
{
    std::string text;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (index > 0) {
            text += ' ';
        }
        text += arguments[index];
    }
    const std::size_t start = text.find_first_not_of(' ');
    // Only leading blanks go, trailing ones stay; nothing but blanks gives an empty text.
    return start == std::string::npos ? std::string{} : codePage437FromUtf8(std::string_view(text).substr(start));
}

} // namespace biorhythm
