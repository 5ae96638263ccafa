/*
 * Checks the code page table against ASCII, then the reverse lookup against the table, and last
 * that characters without a code give no result.
 */
#include "platform/text/CodePage437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace biorhythm {
namespace {

TEST(CodePage437, PrintableAsciiCodesAreTheirOwnCharacters)
{
    for (int code = 32; code < 127; ++code) {
        EXPECT_EQ(codePage437[static_cast<std::size_t>(code)], static_cast<char32_t>(code)) << code;
    }
}

TEST(CodePageLookupTest, EveryCodeIsFoundFromItsCharacter)
{
    // Code 0 is left out because the lookup reports U+0000 as not found.
    for (std::size_t code = 1; code < codePage437.size(); ++code) {
        SCOPED_TRACE(code);
        const char32_t character = codePage437[code];
        // A character shown twice belongs to its lower code.
        const auto first = std::find(codePage437.begin() + 1, codePage437.end(), character);
        // The search starts at code 1 but the distance is taken from the table's start, so it is
        // the code itself.
        const auto expected = static_cast<std::uint8_t>(first - codePage437.begin());
        EXPECT_EQ(codePage437Code(character), std::optional<std::uint8_t>(expected));
    }
}

TEST(CodePageLookupTest, CharactersOutsideThePageAreNotFound)
{
    for (const char32_t character : {U'\u0000', U'\u20AC', U'\u00C0', U'\u2603', U'\U0001F600'}) {
        EXPECT_FALSE(codePage437Code(character).has_value()) << static_cast<unsigned>(character);
    }
}

} // namespace
} // namespace biorhythm
