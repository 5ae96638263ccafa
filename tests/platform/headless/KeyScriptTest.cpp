/*
 * Checks that parseKeyScript turns a script into a list of keys, one string for each key press,
 * and that it refuses malformed scripts with a KeyScriptError whose text points to the fault.
 * Plain characters, backslash escapes and names in angle brackets are covered.
 */
#include "platform/headless/KeyScript.h"
#include "platform/services/KeyQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

TEST(KeyScript, EachNotationGivesItsKey)
{
    using Keys = std::vector<std::string>;
    struct Case {
        std::string script;
        Keys keys;
    };
    // A backslash before "<" makes it an ordinary key, so "Left" is then read letter by letter and
    // the ">" stands for itself. "\n" gives the same return key as "\r". Codes 133 and 134 are
    // cast because they do not fit a signed char.
    const std::vector<Case> cases{
        {"", {}},
        {"y9", {"y", "9"}},
        {"\\r\\n\\b\\e\\t\\\\", {"\r", "\r", "\b", "\x1b", "\t", "\\"}},
        {"\\x00\\xff\\x1A", {std::string(1, '\0'), "\xff", "\x1a"}},
        {"\\<Left>", {"<", "L", "e", "f", "t", ">"}},
        {"<Left><Right><Up><Down>", {extendedKey(75), extendedKey(77), extendedKey(72), extendedKey(80)}},
        {"<Home><End><PgUp><PgDn><Ins><Del>",
         {extendedKey(71), extendedKey(79), extendedKey(73), extendedKey(81), extendedKey(82), extendedKey(83)}},
        {"<F1><F10><F11><F12>",
         {extendedKey(59), extendedKey(68), extendedKey(static_cast<char>(133)), extendedKey(static_cast<char>(134))}},
        {"a>b", {"a", ">", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseKeyScript(c.script), c.keys) << c.script;
    }
}

TEST(KeyScript, MalformedScriptsAreRefusedWithTheirFault)
{
    // Each pair holds a script and a piece of text the message must contain. "\x4" has one hex
    // digit too few, and "\xg0" has a character that is no hex digit.
    for (const auto& [script, named] : std::vector<std::pair<std::string, std::string>>{{"abc\\", "backslash"},
                                                                                        {"\\q", "\\q"},
                                                                                        {"<Nope>", "<Nope>"},
                                                                                        {"<Left", "\">\""},
                                                                                        {"\\x4", "\\x"},
                                                                                        {"\\xg0", "\\x"}}) {
        try {
            parseKeyScript(script);
            ADD_FAILURE() << "accepted " << script;
        } catch (const KeyScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace biorhythm
