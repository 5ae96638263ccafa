/*
 * Checks how a command line is split into the tool's own options and the arguments meant for the
 * program, and that a refused one raises an error quoting the offending part.
 */
#include "platform/headless/ShotOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

ShotOptions parse(std::vector<const char*> arguments)
{
    return parseShotOptions(arguments);
}

TEST(ShotOptions, OptionsThenTheProgramsArguments)
{
    // The key script holds a backslash and an r as two characters, and parsing keeps them so. The
    // first argument that is not an option, here 9, begins the program's arguments.
    const ShotOptions options = parse({"--keys", "y\\r", "--today", "03-15-1987", "--out", "a.png", "9", "15", "73"});
    EXPECT_EQ(options.keyScript, "y\\r");
    EXPECT_EQ(options.today, "03-15-1987");
    EXPECT_EQ(options.outputPath, "a.png");
    EXPECT_EQ(options.programArguments, (std::vector<std::string>{"9", "15", "73"}));

    // After the separator even --help belongs to the program.
    const ShotOptions separated = parse({"--out", "b.png", "--", "--help"});
    EXPECT_EQ(separated.programArguments, (std::vector<std::string>{"--help"}));
    EXPECT_FALSE(separated.today.has_value());

    // Help and version are accepted without --out, which other command lines must have.
    EXPECT_TRUE(parse({"--help"}).helpRequested);
    EXPECT_TRUE(parse({"--version"}).versionRequested);
    EXPECT_FALSE(parse({"--out", "v.png", "--", "--version"}).versionRequested);
    EXPECT_TRUE(parse({"--out", "c.png"}).programArguments.empty());
}

TEST(ShotOptions, BadCommandLinesAreRefusedByName)
{
    // Each command line is paired with the text its error must contain.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases{
        {{}, "--out"},
        {{"--keys", "x"}, "--out"},
        {{"--out"}, "--out"},
        {{"--out", "a.png", "--colour", "3"}, "--colour"},
        {{"--version", "--out", "a.png"}, "--version"},
        {{"--today", "3-15-1987", "--out", "a.png"}, "3-15-1987"},
        {{"--today", "03/15/1987", "--out", "a.png"}, "03/15/1987"},
    };
    for (const auto& [arguments, named] : cases) {
        try {
            parse(arguments);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted a command line naming " << named;
        } catch (const ShotOptionError& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace biorhythm
