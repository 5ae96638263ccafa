/*
 * Checks that escapedText leaves printable ASCII and well-formed UTF-8 letters and symbols alone
 * and makes other bytes visible. Code 27 is shown as \e, other control codes and malformed bytes
 * as \x with two lowercase hex digits, and a backslash is doubled. Without the doubling, a typed
 * backslash and "e" would look the same as code 27.
 */
#include "platform/text/EscapedText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace biorhythm {
namespace {

struct EscapeCase {
    const char* description;
    // A std::string, because one case contains code 0, which would end a C string.
    std::string text;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase. It prints the description in place of the raw control bytes.
void PrintTo(const EscapeCase& escape, std::ostream* stream)
{
    *stream << escape.description;
}

class EscapedTextTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedTextTest, ShowsOnlyPrintableTextAndEscapesTheRest)
{
    const EscapeCase& escape = GetParam();
    EXPECT_EQ(escapedText(escape.text), escape.shown) << escape.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bytes, EscapedTextTest,
    testing::Values(
        EscapeCase{"plain text", "12-31-1999 out.png", "12-31-1999 out.png"},
        EscapeCase{"a title change", "\x1b]2;PWNED\a", "\\e]2;PWNED\\x07"},
        EscapeCase{"a screen clear in a key name", "<\x1b[2J>", "<\\e[2J>"},
        EscapeCase{"line ends, tab, DEL and code 0", std::string("a\r\n\t\x7f\0b", 7), "a\\x0d\\x0a\\x09\\x7f\\x00b"},
        EscapeCase{"a backslash, so that escapes stay unambiguous", "\\e", "\\\\e"},
        EscapeCase{"UTF-8 letters and symbols of every length", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x82",
                   "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x82"},
        EscapeCase{"the C1 control CSI as UTF-8", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
        EscapeCase{"a lone high byte, then text", "\xc3:-190", "\\xc3:-190"},
        EscapeCase{"a sequence cut short at the end", "ab\xe2\x82", "ab\\xe2\\x82"},
        EscapeCase{"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        EscapeCase{"an encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        EscapeCase{"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        EscapeCase{"a continuation byte with no lead", "\x80x", "\\x80x"}),
    [](const testing::TestParamInfo<EscapeCase>& caseInfo) { return "Case" + std::to_string(caseInfo.index); });
// clang-format on

} // namespace
} // namespace biorhythm
