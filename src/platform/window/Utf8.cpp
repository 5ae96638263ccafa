/*
 * Converts between UTF-8 bytes and code points. Decoding looks up the form its lead byte
 * announces, gathers the continuation bytes and checks the result, dropping malformed input
 * without reporting it. Encoding is the reverse for one character, appended to the caller's
 * string.
 */
#include "platform/window/Utf8.h"

#include <cstdint>
#include <optional>

namespace biorhythm {

namespace {

struct Utf8Form {
    int continuationCount = 0;
    char32_t leadBits = 0;
    // The least value that needs this length; anything lower is an overlong encoding, as C0 80 is
    // for 0.
    char32_t smallestAllowed = 0;
};

// How many continuation bytes a lead byte announces; nothing for a byte that
// cannot start a character.
std::optional<Utf8Form> utf8Form(std::uint8_t lead)
{
    if (lead < 0x80) {
        return Utf8Form{.continuationCount = 0, .leadBits = lead, .smallestAllowed = 0};
    }
    if ((lead & 0xE0) == 0xC0) {
        return Utf8Form{.continuationCount = 1, .leadBits = lead & 0x1Fu, .smallestAllowed = 0x80};
    }
    if ((lead & 0xF0) == 0xE0) {
        return Utf8Form{.continuationCount = 2, .leadBits = lead & 0x0Fu, .smallestAllowed = 0x800};
    }
    if ((lead & 0xF8) == 0xF0) {
        return Utf8Form{.continuationCount = 3, .leadBits = lead & 0x07u, .smallestAllowed = 0x10000};
    }
    // Continuation bytes (0x80 to 0xBF) and 0xF8 upwards end here.
    return std::nullopt;
}

} // namespace

std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> characters;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::optional<Utf8Form> form = utf8Form(static_cast<std::uint8_t>(text[position]));
        if (!form) {
            ++position;
            continue;
        }
        const std::size_t end = position + 1 + static_cast<std::size_t>(form->continuationCount);
        char32_t character = form->leadBits;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool wellFormed = end <= text.size();
        for (std::size_t next = position + 1; wellFormed && next < end; ++next) {
            const auto continuation = static_cast<std::uint8_t>(text[next]);
            wellFormed = (continuation & 0xC0) == 0x80;
            // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            character = (character << 6) | (continuation & 0x3Fu);
        }
        // Surrogates (0xD800 to 0xDFFF) are UTF-16 halves, not characters.
        wellFormed = wellFormed && character >= form->smallestAllowed && character <= 0x10FFFF
                     && !(character >= 0xD800 && character <= 0xDFFF);
        if (wellFormed) {
            characters.push_back(character);
            position = end;
        } else {
            // Skips only the lead byte, so a good character right after a broken sequence is kept:
            // E2 41 yields 'A'.
            ++position;
        }
    }
    return characters;
}

// The value is not checked, so the caller must pass a valid code point. The ranges mirror
// smallestAllowed, which gives the shortest form: 0xE9 becomes C3 A9.
void appendUtf8(std::string& output, char32_t character)
{
    if (character < 0x80) {
        output += static_cast<char>(character);
    } else if (character < 0x800) {
        output += static_cast<char>(0xC0 | (character >> 6));
        output += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        output += static_cast<char>(0xE0 | (character >> 12));
        output += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        output += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        output += static_cast<char>(0xF0 | (character >> 18));
        output += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        output += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        output += static_cast<char>(0x80 | (character & 0x3F));
    }
}

} // namespace biorhythm
