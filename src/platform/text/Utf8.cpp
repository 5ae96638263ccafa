/*
 * Decodes and encodes UTF-8. The decoder holds an unfinished character between calls, both as raw
 * bytes and as the bits gathered so far, so that it can give out either the finished character or
 * the untouched bytes. A caller that wants every byte back must call finish after the last feed.
 */
#include "platform/text/Utf8.h"

namespace biorhythm {

namespace {

// What a lead byte settles for the character: the bytes still to come, its own payload bits, and
// the smallest value that needs this length, which exposes overlong forms.
struct LeadByte {
    int continuationCount = 0;
    char32_t bits = 0;
    char32_t smallestAllowed = 0;
};

// How many continuation bytes a lead byte announces; nothing for a byte that
// cannot start a character of more than one byte.
std::optional<LeadByte> leadByte(std::uint8_t byte)
{
    // Only the bit pattern is tested, so C0, C1 and F5 to F7 pass as leads; the range check in
    // feed turns their characters away.
    if ((byte & 0xE0) == 0xC0) {
        return LeadByte{.continuationCount = 1, .bits = byte & 0x1Fu, .smallestAllowed = 0x80};
    }
    if ((byte & 0xF0) == 0xE0) {
        return LeadByte{.continuationCount = 2, .bits = byte & 0x0Fu, .smallestAllowed = 0x800};
    }
    if ((byte & 0xF8) == 0xF0) {
        return LeadByte{.continuationCount = 3, .bits = byte & 0x07u, .smallestAllowed = 0x10000};
    }
    return std::nullopt;
}

bool isContinuation(std::uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

Utf8Decoder::Output Utf8Decoder::feed(std::uint8_t byte)
{
    Output output;
    // Bytes are pending exactly while a character is unfinished, so this also tells whether a
    // continuation is welcome.
    if (!pending_.empty()) {
        if (isContinuation(byte)) {
            pending_ += static_cast<char>(byte);
            partial_ = (partial_ << 6) | (byte & 0x3Fu);
            if (--continuationsWanted_ > 0) {
                return output;
            }
            // Checked only when the last byte is in: ED A0 80 is held to the end, gives 0xD800 and
            // comes back as three stray bytes.
            const bool wellFormed =
                partial_ >= smallestAllowed_ && partial_ <= 0x10FFFF && !(partial_ >= 0xD800 && partial_ <= 0xDFFF);
            if (wellFormed) {
                output.character = partial_;
                pending_.clear();
            } else {
                output.strayBytes = finish();
            }
            return output;
        }
        // Cut short: what was held is stray, and this byte starts afresh.
        // The held bytes after the lead are all continuations, which could
        // start nothing either.
        output.strayBytes = finish();
    }
    // Also reached after a cut-short character, so one call can return both stray bytes and a
    // character: E2 followed by 'A' yields both.
    if (byte < 0x80) {
        output.character = byte;
    } else if (const std::optional<LeadByte> lead = leadByte(byte)) {
        pending_ = static_cast<char>(byte);
        continuationsWanted_ = lead->continuationCount;
        partial_ = lead->bits;
        smallestAllowed_ = lead->smallestAllowed;
    } else {
        output.strayBytes += static_cast<char>(byte);
    }
    return output;
}

std::string Utf8Decoder::finish()
{
    std::string stray = std::move(pending_);
    // A moved-from string has no guaranteed content, and feed relies on this one being empty.
    pending_.clear();
    continuationsWanted_ = 0;
    return stray;
}

std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> characters;
    Utf8Decoder decoder;
    for (const char byte : text) {
        // Stray bytes are ignored and finish is not called, so a character cut short at the end is
        // dropped as well.
        if (const std::optional<char32_t> character = decoder.feed(static_cast<std::uint8_t>(byte)).character) {
            characters.push_back(*character);
        }
    }
    return characters;
}

// The value only selects the number of bytes; surrogates and values above 0x10FFFF are not checked
// for. U+20AC takes the three-byte branch: E2, 82, AC.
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
