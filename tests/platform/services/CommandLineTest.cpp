/*
 * Checks that joinArguments puts one blank between arguments and strips blanks only from the front
 * of the whole text: {"", "", "9"} gives "9", while "9  15" keeps both blanks. UTF-8 characters
 * become code page 437 codes, and a stray \xE9 byte stays.
 */
#include "platform/services/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

TEST(CommandLine, ArgumentsJoinedWithLeadingBlanksRemoved)
{
    using Arguments = std::vector<const char*>;
    // clang-format off
    for (const auto& [arguments, text] : std::vector<std::pair<Arguments, std::string>>{
             {{}, ""},
             {{"9", "15", "73"}, "9 15 73"},
             {{"9 15 73"}, "9 15 73"},
             {{"   9-15-73  "}, "9-15-73  "},
             {{"", "", "9"}, "9"},
             {{"   "}, ""},
             {{"9  15", "73"}, "9  15 73"},
             {{"9\u00B015\u00B073"}, "9\xF8" "15\xF8" "73"},
             {{"  \u00E9", "\xE9"}, "\x82 \xE9"}}) {
        EXPECT_EQ(joinArguments(arguments), text);
    }
    // clang-format on
}

} // namespace
} // namespace biorhythm
