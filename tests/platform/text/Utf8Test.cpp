/*
 * Checks appendUtf8 and decodeUtf8 against the same table, then decodeUtf8 alone on malformed
 * text. Bad bytes are dropped without a replacement character, unlike in codePage437FromUtf8,
 * which copies them, and escapedText, which shows them as hex.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

TEST(Utf8, EncodesAndDecodesEveryLengthAtItsLimits)
{
    struct Case {
        char32_t character;
        std::string encoded;
    };
    // The values sit at the edges where the length changes: one byte up to 0x7F, two up to 0x7FF,
    // three up to 0xFFFF and four up to 0x10FFFF. In between, 0xE9 splits into 00011 and 101001,
    // which gives C3 A9.
    const Case cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x2192, "\xE2\x86\x92"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& testCase : cases) {
        // Fresh for each case, since appendUtf8 adds to what the string already holds.
        std::string encoded;
        appendUtf8(encoded, testCase.character);
        EXPECT_EQ(encoded, testCase.encoded) << "U+" << std::hex << static_cast<unsigned>(testCase.character);
        EXPECT_EQ(decodeUtf8(testCase.encoded), std::vector<char32_t>{testCase.character})
            << "U+" << std::hex << static_cast<unsigned>(testCase.character);
    }
}

TEST(Utf8, SkipsWhatIsNotWellFormedAndKeepsWhatFollows)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> characters;
    };
    // A letter right after the bad bytes shows whether the decoder skips too much: E2 announces
    // three bytes, but the "b" in third place is no continuation byte and must survive. With F0 at
    // the end, the decoder has to stop at the end of the text.
    const Case cases[] = {
        {"lone continuation byte",
         "\x80"
         "a",
         {U'a'}},
        {"lead byte cut short",
         "\xE2\x86"
         "b",
         {U'b'}},
        {"lead byte at the end", "c\xF0", {U'c'}},
        {"overlong slash",
         "\xC0\xAF"
         "d",
         {U'd'}},
        {"overlong three bytes",
         "\xE0\x80\x80"
         "e",
         {U'e'}},
        {"surrogate",
         "\xED\xA0\x80"
         "f",
         {U'f'}},
        {"beyond U+10FFFF",
         "\xF4\x90\x80\x80"
         "g",
         {U'g'}},
        {"byte that never starts a character",
         "\xFF\xFE"
         "h",
         {U'h'}},
        {"good characters on both sides", "\xC3\xA9\x80\xC3\xA9", {0xE9, 0xE9}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(decodeUtf8(testCase.text), testCase.characters) << testCase.name;
    }
}

} // namespace
} // namespace biorhythm
