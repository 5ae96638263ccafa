#include "platform/text/CodePage437.h"
#include "platform/web/PageCommandLine.h"
#include "platform/web/PageKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace biorhythm {
namespace {

using namespace std::string_literals;

struct QueryCase {
    const char* query;
    std::string commandLine;
};

class CommandLineFromQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(CommandLineFromQuery, DecodesEscapesAndUtf8IntoCodePage437)
{
    EXPECT_EQ(commandLineFromQuery(GetParam().query), GetParam().commandLine) << GetParam().query;
}

INSTANTIATE_TEST_SUITE_P(Queries, CommandLineFromQuery,
                         testing::Values(QueryCase{"?9-15-73", "9-15-73"}, QueryCase{"9-15-73", "9-15-73"},
                                         QueryCase{"", ""}, QueryCase{"?", ""},
                                         // Blanks: leading ones go, inner and trailing ones stay.
                                         QueryCase{"?9%2015%2073", "9 15 73"},
                                         QueryCase{"?%20%209-15-73%20", "9-15-73 "}, QueryCase{"?%20%20", ""},
                                         // "+" is a character like any other, not a blank.
                                         QueryCase{"?9+15+73", "9+15+73"},
                                         // Escapes in either case; a "%" without two hex digits stays.
                                         QueryCase{"?09%2f15%2F1973", "09/15/1973"}, QueryCase{"?100%", "100%"},
                                         QueryCase{"?9%2-15", "9%2-15"}, QueryCase{"?%zz9", "%zz9"},
                                         // UTF-8, escaped or not, to code page 437: é is 130, ½ is 171.
                                         QueryCase{"?9%C3%A915%C3%A973", "9\x82"
                                                                         "15\x82"
                                                                         "73"},
                                         QueryCase{"?9\xC2\xBD", "9\xAB"},
                                         // A character code page 437 lacks still separates fields.
                                         QueryCase{"?9%E2%82%AC15%E2%82%AC73", "9?15?73"},
                                         // Bytes that are no UTF-8 pass through, as on Linux.
                                         QueryCase{"?9%FF-15", "9\xFF-15"}, QueryCase{"?9%C3-15", "9\xC3-15"}));

struct KeyCase {
    const char* name;
    std::optional<std::string> key;
};

class PageKeyTranslation : public testing::TestWithParam<KeyCase> {};

TEST_P(PageKeyTranslation, GivesTheWindowsPcKey)
{
    EXPECT_EQ(pcKeyOfPageKey(GetParam().name), GetParam().key) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTranslation,
    testing::Values(KeyCase{"y", "y"}, KeyCase{"N", "N"}, KeyCase{"7", "7"}, KeyCase{" ", " "}, KeyCase{"-", "-"},
                    KeyCase{"Enter", "\r"}, KeyCase{"Backspace", "\b"}, KeyCase{"Escape", "\x1b"}, KeyCase{"Tab", "\t"},
                    KeyCase{"ArrowUp", "\0\x48"s}, KeyCase{"ArrowLeft", "\0\x4b"s}, KeyCase{"ArrowRight", "\0\x4d"s},
                    KeyCase{"ArrowDown", "\0\x50"s}, KeyCase{"Home", "\0\x47"s}, KeyCase{"End", "\0\x4f"s},
                    KeyCase{"PageUp", "\0\x49"s}, KeyCase{"PageDown", "\0\x51"s}, KeyCase{"Insert", "\0\x52"s},
                    KeyCase{"Delete", "\0\x53"s}, KeyCase{"F1", "\0\x3b"s}, KeyCase{"F10", "\0\x44"s},
                    KeyCase{"F12", "\0\x86"s},
                    // Characters of other layouts, in code page 437.
                    KeyCase{"\xC3\xA9", "\x82"}, KeyCase{"\xC3\x9F", "\xE1"}, KeyCase{"\xE2\x98\xBA", "\x01"},
                    // Nothing for keys that type nothing or what cannot be shown.
                    KeyCase{"F5", std::nullopt}, KeyCase{"F11", std::nullopt}, KeyCase{"Shift", std::nullopt},
                    KeyCase{"Unidentified", std::nullopt}, KeyCase{"Dead", std::nullopt},
                    KeyCase{"\xE2\x82\xAC", std::nullopt}, KeyCase{"", std::nullopt}, KeyCase{"ab", std::nullopt},
                    KeyCase{"\xFF", std::nullopt}, KeyCase{"a\xFF", std::nullopt}));

// The text of web/keys.js from `opening` to the first `closing` after it.
std::string pageScriptPart(const std::string& opening, const std::string& closing)
{
    std::ifstream input(BIORHYTHM_PAGE_SCRIPT);
    std::stringstream contents;
    contents << input.rdbuf();
    const std::string script = contents.str();
    const std::size_t start = script.find(opening);
    const std::size_t end = start == std::string::npos ? start : script.find(closing, start);
    if (end == std::string::npos) {
        ADD_FAILURE() << BIORHYTHM_PAGE_SCRIPT << " has no \"" << opening << " ... " << closing << "\"";
        return {};
    }
    return script.substr(start + opening.size(), end - start - opening.size());
}

// The names in the list that decides which keys the page keeps from the
// browser: `namedKeys = new Set([ 'Enter', ... ])`.
std::vector<std::string> pageScriptKeyNames()
{
    const std::string list = pageScriptPart("namedKeys = new Set([", "])");
    std::vector<std::string> names;
    std::size_t quote = list.find('\'');
    while (quote != std::string::npos) {
        const std::size_t closing = list.find('\'', quote + 1);
        names.push_back(list.substr(quote + 1, closing - quote - 1));
        quote = closing == std::string::npos ? closing : list.find('\'', closing + 1);
    }
    return names;
}

// The page sends the program only the keys it keeps from the browser; a
// name on one side alone is a key the page takes and then drops, or one the
// program would take but never gets.
TEST(PageKeyTranslation, NamesTheKeysThePageScriptSends)
{
    std::vector<std::string> scriptNames = pageScriptKeyNames();
    std::vector<std::string> programNames;
    for (const std::string_view name : pageKeyNames()) {
        programNames.emplace_back(name);
    }
    std::sort(scriptNames.begin(), scriptNames.end());
    std::sort(programNames.begin(), programNames.end());
    EXPECT_EQ(scriptNames, programNames);
    EXPECT_FALSE(scriptNames.empty());
}

// The characters of a set the page's script writes as "\\uXXXX" escapes.
std::vector<char32_t> pageScriptCharacters(const std::string& setName)
{
    const std::string text = pageScriptPart(setName + " = new Set(Array.from(", "));");
    std::vector<char32_t> characters;
    for (std::size_t escape = text.find("\\u"); escape != std::string::npos; escape = text.find("\\u", escape + 1)) {
        characters.push_back(static_cast<char32_t>(std::stoul(text.substr(escape + 2, 4), nullptr, 16)));
    }
    return characters;
}

// A paste on the page keeps what the program's character set can show, as
// the window's does, by sets of its own: they must be that character set's.
TEST(PageScript, ItsCodePage437CharactersAreTheProgramsOwn)
{
    EXPECT_EQ(pageScriptCharacters("controlCodeSymbols"),
              std::vector<char32_t>(codePage437.begin() + 1, codePage437.begin() + 32));
    EXPECT_EQ(pageScriptCharacters("upperHalf"), std::vector<char32_t>(codePage437.begin() + 127, codePage437.end()));
}

} // namespace
} // namespace biorhythm
