/*
 * Checks that program arguments are joined with single blanks and that blanks at the front of the
 * result are dropped.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

TEST(CommandLine, ArgumentsJoinedWithLeadingBlanksRemoved)
{
    using Arguments = std::vector<const char*>;
    // Inner and trailing blanks stay. Two empty arguments before "9" join to two blanks and "9",
    // which gives "9".
    for (const auto& [arguments, text] : std::vector<std::pair<Arguments, std::string>>{
             {{}, ""},
             {{"9", "15", "73"}, "9 15 73"},
             {{"9 15 73"}, "9 15 73"},
             {{"   9-15-73  "}, "9-15-73  "},
             {{"", "", "9"}, "9"},
             {{"   "}, ""},
             {{"9  15", "73"}, "9  15 73"}}) {
        EXPECT_EQ(joinArguments(arguments), text);
    }
}

} // namespace
} // namespace biorhythm
