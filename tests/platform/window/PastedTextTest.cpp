/*
 * Checks which keys a pasted text types and how a text that arrives in pieces is gathered. Only
 * the first line counts, up to longestPaste keys, and control characters are left out so that a
 * paste cannot press Enter or Escape. The gathering tests hold the pieces to the result of pasting
 * the whole text at once, and check that what is left out takes no room.
 */
#include "platform/window/PastedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

// Joins the keys for comparison and checks on the way that each is a single byte, since a key with
// a scan code would have two.
std::string typed(const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys) {
        EXPECT_EQ(key.size(), 1u) << "a paste types characters, never a key with a scan code";
        text += key;
    }
    return text;
}

TEST(PastedKeys, TypeTheFirstLineInCodePage437WithoutControlKeys)
{
    struct Case {
        const char* description;
        std::string clipboard;
        std::string keys;
    };
    // Characters are left out for two reasons: they are controls in the text, or their code in
    // code page 437 is that of a control key. One that the code page lacks is shown as ? instead,
    // so the reader sees that something stood there.
    const Case cases[] = {
        {"a date", "9-15-73", "9-15-73"},
        {"only the first line, of Linux lines", "9-15-73\n3-15-1987\n", "9-15-73"},
        {"only the first line, of DOS lines", "9/15/1973\r\nrest", "9/15/1973"},
        {"an empty first line types nothing", "\n9-15-73", ""},
        {"blanks kept", " 9 15 73 ", " 9 15 73 "},
        {"tab, escape and delete dropped",
         "9\t-\x1b"
         "15\x7f-73",
         "9-15-73"},
        {"a C1 control dropped", "9\xC2\x85-15-73", "9-15-73"},
        {"e acute is code 130", "\xC3\xA9", "\x82"},
        {"a character outside code page 437 is shown as ?",
         "9\xE2\x82\xAC"
         "15",
         "9?15"},
        // Code page 437 shows these at codes 13 and 8: typed, they would be
        // Enter and Backspace.
        {"the note that shares Enter's code dropped",
         "9\xE2\x99\xAA"
         "15",
         "915"},
        {"the inverse bullet that shares Backspace's code dropped",
         "9\xE2\x97\x98"
         "15",
         "915"},
        {"broken UTF-8 dropped",
         "9\xC3-1\xFF"
         "5",
         "9-15"},
        {"nothing held", "", ""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(typed(pastedKeys(testCase.clipboard)), testCase.keys) << testCase.description;
    }
}

// The limit counts keys typed, not bytes read: three times the limit is cut to it, while a full
// limit of tabs still leaves room for the "12" behind them.
TEST(PastedKeys, StopAtTheLongestPaste)
{
    const std::string longLine(longestPaste * 3, '7');
    EXPECT_EQ(typed(pastedKeys(longLine)), std::string(longestPaste, '7'));
    // Dropped characters do not count towards it.
    const std::string withControls = std::string(longestPaste, '\t') + "12";
    EXPECT_EQ(typed(pastedKeys(withControls)), "12");
}

TEST(PastedKeys, KnowWhenTheStartOfATextHoldsAWholePaste)
{
    struct WholePasteCase {
        std::string description;
        std::string start;
        bool whole;
    };
    // A start is whole once more text could not change what is typed, which is when its line has
    // ended or the limit is reached.
    const std::vector<WholePasteCase> cases{
        {"a short line, more may follow", "9-15-7", false},
        {"a line ended by a line feed", "9-15-73\nmore", true},
        {"a line ended by a carriage return", "9-15-73\r", true},
        {"the longest paste", std::string(longestPaste, '7'), true},
        {"one key short of it", std::string(longestPaste - 1, '7'), false},
        // Left-out characters type nothing, so they do not count.
        {"controls and the longest paste but one", std::string(longestPaste, '\t') + std::string(longestPaste - 1, '7'),
         false},
        // A character cut between two pieces is not a key yet.
        {"the longest paste but one and half a character", std::string(longestPaste - 1, '7') + std::string("\xc3"),
         false},
        {"an empty start", "", false},
    };
    for (const WholePasteCase& testCase : cases) {
        EXPECT_EQ(holdsAWholePaste(testCase.start), testCase.whole) << testCase.description;
    }
}

TEST(PasteGathering, KeepsPieceByPieceWhatAPasteOfTheWholeTypes)
{
    const std::string texts[] = {
        "9\xC3\xA9"
        "15\xC3\xA9"
        "73",
        "9\t\x1b\xE2\x99\xAA"
        "1\xC2\x85"
        "5\xFF\n3-15-1987",
        "12\xE2\x82\xAC"
        "25\r\n",
        std::string(longestPaste + 5, '7'),
    };
    // The cuts at 0 and at the full length make one piece empty, which must change nothing. Others
    // fall inside a UTF-8 character, whose first bytes must then wait for the rest.
    for (const std::string& text : texts) {
        // Cut at every byte, characters included.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            PasteGathering gathering;
            gathering.add(std::string_view(text).substr(0, cut));
            gathering.add(std::string_view(text).substr(cut));
            // The keys are compared and not the raw text, because the gathering may already have
            // dropped characters that a paste leaves out.
            EXPECT_EQ(typed(pastedKeys(gathering.text())), typed(pastedKeys(text))) << text << " cut at " << cut;
            EXPECT_EQ(gathering.whole(), holdsAWholePaste(text)) << text << " cut at " << cut;
        }
    }
}

TEST(PasteGathering, KeepsNoMoreThanThePasteTypes)
{
    // What a paste leaves out, sent for ever, is never kept.
    PasteGathering gathering;
    const std::string leftOut = std::string(4096, '\0') + "\x1b\t\xFF\xE2\x99\xAA\xC2\x85";
    // About four million bytes in total, which would show at once in text() if they were stored.
    for (int piece = 0; piece < 1000; ++piece) {
        gathering.add(leftOut);
    }
    EXPECT_EQ(gathering.text(), "");
    EXPECT_FALSE(gathering.whole());
    // The line feed ends the line and makes the paste whole, but is not kept in the text.
    gathering.add("9-15-73\n");
    EXPECT_EQ(gathering.text(), "9-15-73");
    EXPECT_TRUE(gathering.whole());
    // Nothing is taken once whole.
    gathering.add("more");
    EXPECT_EQ(gathering.text(), "9-15-73");
}

} // namespace
} // namespace biorhythm
