#include "platform/text/CodePage437Text.h"

#include <gtest/gtest.h>

#include <string>

namespace biorhythm {
namespace {

TEST(CodePage437Text, Utf8BecomesOneCodeACharacterAndOtherBytesPassThrough)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string converted;
    };
    // clang-format off
    const Case cases[] = {
        {"degree signs as separators", "9\u00B015\u00B073", "9\xF8" "15\xF8" "73"},
        {"accented letter", "\u00E9t\u00E9", "\x82t\x82"},
        {"symbol of a code below 32", "\u263A", "\x01"},
        {"no-break space", "9\u00A015", "9\xFF" "15"},
        {"ASCII control bytes stay", "\t\x7F\x1B", "\t\x7F\x1B"},
        {"character without a form", "9\u20AC15", "9?15"},
        {"character beyond 16 bits", "9\U0001F600" "15", "9?15"},
        {"a byte-order mark is a character here", "\uFEFF" "9", "?9"},
        {"Latin-1 bytes one for one", "9\xB0" "15\xB0" "73", "9\xB0" "15\xB0" "73"},
        {"lead byte cut short", "\xE2\x86" "x", "\xE2\x86" "x"},
        {"lead byte at the end", "ab\xC3", "ab\xC3"},
        {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80" "7", "\xED\xA0\x80" "7"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        {"lone continuation then a character", "\x80\u00E9", "\x80\x82"},
    };
    // clang-format on
    for (const Case& testCase : cases) {
        EXPECT_EQ(codePage437FromUtf8(testCase.utf8), testCase.converted) << testCase.name;
    }
}

TEST(CodePage437Text, NoCharacterBecomesADigit)
{
    // Starts above ASCII, where the digits rightly stand for themselves. A digit from another
    // script, such as U+0660, must not turn into "0" to "9", or it would join the numbers beside
    // it.
    for (char32_t character = 0x80; character < 0x3000; ++character) {
        const char code = codePage437Form(character);
        EXPECT_FALSE(code >= '0' && code <= '9') << std::hex << static_cast<unsigned>(character);
    }
}

TEST(CodePage437Text, AsShownEveryCodeIsTheCharacterItsGlyphDraws)
{
    using namespace std::string_literals;
    // Control codes show their symbols, where the text for a message keeps
    // them as they are.
    EXPECT_EQ(utf8AsShown("\x01\x1a\t"), "\u263A\u2192\u25CB");
    EXPECT_EQ(utf8FromCodePage437("\x01\x1a\t"), "\x01\x1a\t");
    // Code 0 shows blank and comes out as one.
    EXPECT_EQ(utf8AsShown("9-15-73\0"s), "9-15-73 ");
    EXPECT_EQ(utf8AsShown("9\x82"
                          "15"),
              "9\xC3\xA9"
              "15");
    // The page remembers a birth date in this form, which "bio" gives back
    // as the same codes.
    std::string everyCode;
    for (int code = 1; code < 256; ++code) {
        everyCode += static_cast<char>(code);
    }
    EXPECT_EQ(codePage437FromUtf8(utf8AsShown(everyCode)), everyCode);
}

} // namespace
} // namespace biorhythm
