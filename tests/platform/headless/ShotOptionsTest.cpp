/*
 * Checks how a command line becomes ShotOptions, or is refused with a ShotOptionError. Options are
 * read from the left until "--" or the first argument that is not one; the rest goes unchanged to
 * programArguments. The tests pass literal lists through parse and compare single fields, while
 * the last one matches fragments of error messages.
 */
#include "platform/headless/ShotOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

// The list starts with the first real argument, with no program name before it. Taking a vector by
// value lets each test write a braced list, and the literals it points to outlast the call.
ShotOptions parse(std::vector<const char*> arguments)
{
    return parseShotOptions(arguments);
}

TEST(ShotOptions, OptionsThenTheProgramsArguments)
{
    // The script holds a backslash and an r, not a carriage return, and is kept as typed. The bare
    // 9 ends the options.
    const ShotOptions options = parse({"--keys", "y\\r", "--today", "03-15-1987", "--out", "a.png", "9", "15", "73"});
    EXPECT_EQ(options.keyScript, "y\\r");
    EXPECT_EQ(options.today, "03-15-1987");
    EXPECT_EQ(options.outputPath, "a.png");
    EXPECT_EQ(options.programArguments, (std::vector<std::string>{"9", "15", "73"}));

    // The "--" itself is dropped, and the --help after it is an argument, not a request for help.
    const ShotOptions separated = parse({"--out", "b.png", "--", "--help"});
    EXPECT_EQ(separated.programArguments, (std::vector<std::string>{"--help"}));
    EXPECT_FALSE(separated.today.has_value());

    // Help and version need no --out. Help may also follow other options.
    EXPECT_TRUE(parse({"--help"}).helpRequested);
    EXPECT_TRUE(parse({"-h"}).helpRequested);
    EXPECT_TRUE(parse({"--out", "d.png", "-h"}).helpRequested);
    EXPECT_TRUE(parse({"--version"}).versionRequested);
    EXPECT_TRUE(parse({"-V"}).versionRequested);
    EXPECT_FALSE(parse({"--out", "v.png", "--", "--version"}).versionRequested);
    EXPECT_TRUE(parse({"--out", "c.png"}).programArguments.empty());
}

TEST(ShotOptions, TheBioFileIsReadOnlyWhenNamed)
{
    EXPECT_EQ(parse({"--out", "a.png"}).bioFile, std::nullopt);
    EXPECT_EQ(parse({"--bio-file", "/home/ada/.config/biorhythm/bio", "--out", "a.png"}).bioFile,
              "/home/ada/.config/biorhythm/bio");
    // After "--" a --bio-file is plain text, so it neither replaces "kept" nor fails for want of a
    // value.
    const ShotOptions options = parse({"--bio-file=kept", "--out", "a.png", "--", "--bio-file"});
    EXPECT_EQ(options.bioFile, "kept");
    EXPECT_EQ(options.programArguments, (std::vector<std::string>{"--bio-file"}));
}

// Every option with a value takes it after "=" as well; the value may hold
// "=" itself, or be empty.
TEST(ShotOptions, ValuesAfterAnEqualsSign)
{
    // Only the first "=" separates name from value, so --out=a=b.png gives a=b.png.
    const ShotOptions options = parse({"--keys=y\\r", "--today=3/15/87", "--scale=4", "--out=a=b.png", "9-15-73"});
    EXPECT_EQ(options.keyScript, "y\\r");
    EXPECT_EQ(options.today, "3/15/87");
    EXPECT_EQ(options.scale, 4);
    EXPECT_EQ(options.outputPath, "a=b.png");
    EXPECT_EQ(options.programArguments, (std::vector<std::string>{"9-15-73"}));

    // An empty value still counts as given: today holds "", not nullopt.
    EXPECT_EQ(parse({"--today=", "--out", "a.png"}).today, "");
    EXPECT_EQ(parse({"--keys=", "--out", "a.png"}).keyScript, "");
    // A repeated option takes its last value, whichever way each is written.
    EXPECT_EQ(parse({"--keys=x", "--keys", "y", "--out", "a.png"}).keyScript, "y");
    // The next argument is never taken for an option written with "=".
    EXPECT_EQ(parse({"--out=a.png", "--keys=", "x"}).programArguments, (std::vector<std::string>{"x"}));
}

TEST(ShotOptions, PictureSizeAndPlace)
{
    const ShotOptions plain = parse({"--out", "a.png", "9-15-73"});
    EXPECT_EQ(plain.scale, 1);
    EXPECT_FALSE(plain.aspect);
    EXPECT_FALSE(plain.writesToStandardOutput());

    // Only a bare "-" means standard output; "./-" below is a file of that name.
    const ShotOptions stretched = parse({"--aspect", "--scale", "2", "--out", "-", "9-15-73"});
    EXPECT_EQ(stretched.scale, 2);
    EXPECT_TRUE(stretched.aspect);
    EXPECT_TRUE(stretched.writesToStandardOutput());
    EXPECT_EQ(stretched.programArguments, (std::vector<std::string>{"9-15-73"}));

    // The largest scale taken; 9 is refused further down.
    EXPECT_EQ(parse({"--scale", "8", "--out", "a.png"}).scale, 8);
    EXPECT_FALSE(parse({"--out", "./-"}).writesToStandardOutput());
    // A dash before a digit starts the program's arguments, as a date may.
    EXPECT_EQ(parse({"--out", "a.png", "-9-15-73"}).programArguments, (std::vector<std::string>{"-9-15-73"}));
}

TEST(ShotOptions, PaletteIsEgaUnlessHighContrastIsAsked)
{
    EXPECT_EQ(parse({"--out", "a.png", "9-15-73"}).palette, PaletteChoice::ega);
    EXPECT_EQ(parse({"--palette", "high-contrast", "--out", "a.png"}).palette, PaletteChoice::highContrast);
    EXPECT_EQ(parse({"--palette=high-contrast", "--palette=ega", "--out", "a.png"}).palette, PaletteChoice::ega);
}

TEST(ShotOptions, BadCommandLinesAreRefusedByName)
{
    // Each pair is a command line and a piece of text its error must contain. The scale must be a
    // whole number from 1 to 8 with nothing after it, so "2x" fails. Palette names are matched
    // with their case. The escape character comes back as \e, so that printing the message cannot
    // send a control sequence to the terminal. -V, valid alone, is unknown beside other options.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases{
        {{}, "--out"},
        {{"--keys", "x"}, "--out"},
        {{"--out"}, "--out"},
        {{"--out", "a.png", "--colour", "3"}, "--colour"},
        {{"--version", "--out", "a.png"}, "--version"},
        {{"--out=", "9-15-73"}, "--out FILE.png is required"},
        {{"--out=a.png", "--today"}, "--today needs a value"},
        {{"--aspect=yes", "--out", "a.png"}, "--aspect takes no value"},
        {{"--help=me", "--out", "a.png"}, "--help takes no value"},
        {{"--colour=3", "--out", "a.png"}, "unknown option --colour=3"},
        {{"-x=1", "--out", "a.png"}, "unknown option -x=1"},
        {{"-x", "--out", "a.png"}, "unknown option -x"},
        {{"--out", "a.png", "-q", "9-15-73"}, "unknown option -q"},
        {{"-V", "--out", "a.png"}, "unknown option -V"},
        {{"--scale", "0", "--out", "a.png"}, "\"0\""},
        {{"--scale", "9", "--out", "a.png"}, "\"9\""},
        {{"--scale", "2x", "--out", "a.png"}, "\"2x\""},
        {{"--scale=\x1b[31m", "--out", "a.png"}, "not \"\\e[31m\""},
        {{"--scale", "", "--out", "a.png"}, "--scale"},
        {{"--out", "a.png", "--scale"}, "--scale"},
        {{"--out", "a.png", "--bio-file"}, "--bio-file needs a value"},
        {{"--palette", "High-Contrast", "--out", "a.png"},
         "--palette wants ega or high-contrast, not \"High-Contrast\""},
        {{"--palette=", "--out", "a.png"}, "not \"\""},
        {{"--out", "a.png", "--palette"}, "--palette needs a value"},
    };
    for (const auto& [arguments, named] : cases) {
        try {
            parse(arguments);
            // Reached only if nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted a command line naming " << named;
        } catch (const ShotOptionError& error) {
            // A fragment is enough, so the wording around it may change without breaking the case.
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace biorhythm
