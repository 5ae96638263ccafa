/*
 * Turns the query of an address into a command line in code page 437. The escapes are decoded to
 * bytes first and the whole is then read as UTF-8, because one character may be spread over
 * several escapes.
 */
#include "platform/web/PageCommandLine.h"

#include "platform/text/CodePage437Text.h"
#include "runtime/Digits.h"

#include <optional>

namespace biorhythm {

namespace {

// A "%" not followed by two hexadecimal digits stands for itself.
std::string percentDecoded(std::string_view text)
{
    std::string bytes;
    for (std::size_t position = 0; position < text.size(); ++position) {
        // Both digits must lie inside the text: "%41" passes with 0 + 2 < 3 and gives 4 x 16 + 1 =
        // 65, "A", while "%4" is kept as typed.
        if (text[position] == '%' && position + 2 < text.size()) {
            const std::optional<int> high = hexDigitValue(text[position + 1]);
            const std::optional<int> low = hexDigitValue(text[position + 2]);
            if (high && low) {
                bytes += static_cast<char>(*high * 16 + *low);
                position += 2;
                continue;
            }
        }
        bytes += text[position];
    }
    return bytes;
}

} // namespace

std::string commandLineFromQuery(std::string_view query)
{
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    const std::string text = codePage437FromUtf8(percentDecoded(query));
    // Blanks are looked for after decoding, so a leading "%20" is dropped too; a query of blanks
    // alone gives an empty text.
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string{} : text.substr(start);
}

} // namespace biorhythm
