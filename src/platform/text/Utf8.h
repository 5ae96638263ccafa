#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {

// Reads UTF-8 a byte at a time, so that a file can be decoded as it is read.
// Bytes that do not form a well-formed character (overlong forms and
// surrogates included) come back as they came, in order, for the caller to
// keep or drop.
class Utf8Decoder {
public:
    struct Output {
        // Bytes shown by this one not to start a character; they come
        // before `character`.
        std::string strayBytes;
        // The character this byte completed, if any.
        std::optional<char32_t> character;
    };

    Output feed(std::uint8_t byte);
    // The bytes of a character cut short by the end of the text.
    std::string finish();

private:
    std::string pending_;
    int continuationsWanted_ = 0;
    char32_t partial_ = 0;
    char32_t smallestAllowed_ = 0;
};

// The characters of a UTF-8 text. Every byte that does not start a
// well-formed character is skipped, so that a confused input method cannot
// type garbage.
std::vector<char32_t> decodeUtf8(std::string_view text);

// Appends one character as UTF-8.
void appendUtf8(std::string& output, char32_t character);

} // namespace biorhythm
