/*
 * Makes text fit to quote in a terminal message by walking it once from left to right. ASCII bytes
 * are decided one at a time; from 0x80 up, sequenceAt checks whether a whole UTF-8 character
 * starts there, which is then either copied in one piece or written as hexadecimal bytes.
 */
#include "platform/text/EscapedText.h"

#include <cstddef>
#include <cstdint>

namespace biorhythm {

namespace {

constexpr char32_t firstC1Control = 0x80;
constexpr char32_t lastC1Control = 0x9F;

void appendHexByte(std::string& out, std::uint8_t byte)
{
    constexpr std::string_view hexDigits = "0123456789abcdef";
    out += "\\x";
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 15];
}

bool isContinuation(std::uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that starts at `position`
// (no overlong forms, no surrogates, nothing beyond U+10FFFF), with the
// character it encodes; a length of 0 when there is none.
struct Sequence {
    std::size_t length = 0;
    char32_t character = 0;
};

Sequence sequenceAt(std::string_view text, std::size_t position)
{
    const auto lead = static_cast<std::uint8_t>(text[position]);
    std::size_t length = 0;
    char32_t character = 0;
    char32_t smallest = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards only characters beyond U+10FFFF,
    // so they are no leads here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    // Checked before the loop, which would otherwise read past the end of a text cut short.
    if (position + length > text.size()) {
        return {};
    }
    for (std::size_t offset = 1; offset < length; ++offset) {
        const auto next = static_cast<std::uint8_t>(text[position + offset]);
        if (!isContinuation(next)) {
            return {};
        }
        // Each continuation adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // The lead alone cannot rule these out: E0 80 80 has the right shape but gives 0, below 0x800,
    // and ED A0 80 gives the surrogate 0xD800.
    if (character < smallest || surrogate || character > 0x10FFFF) {
        return {};
    }
    return {length, character};
}

} // namespace

std::string escapedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[position]);
        // Tested before the control range below, which would write it as "\x1b".
        if (byte == 0x1B) {
            out += "\\e";
            ++position;
        } else if (byte == '\\') {
            // Doubled so that a backslash typed by the user cannot be taken for the start of an
            // escape.
            out += "\\\\";
            ++position;
        } else if (byte < 0x20 || byte == 0x7F) {
            appendHexByte(out, byte);
            ++position;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++position;
        } else {
            const Sequence sequence = sequenceAt(text, position);
            // A failed sequence has character 0 and so is no control here; its length of 0 catches
            // it instead.
            const bool control = sequence.character >= firstC1Control && sequence.character <= lastC1Control;
            if (sequence.length == 0 || control) {
                // Byte by byte: what follows a broken lead may well be text.
                const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
                for (std::size_t offset = 0; offset < length; ++offset) {
                    // A C1 control is written out whole: C2 85 becomes "\xc2\x85". A broken lead
                    // gives one byte, and the scan resumes right after it.
                    appendHexByte(out, static_cast<std::uint8_t>(text[position + offset]));
                }
                position += length;
            } else {
                out.append(text.substr(position, sequence.length));
                position += sequence.length;
            }
        }
    }
    return out;
}

} // namespace biorhythm
