/*
 * Checks the wording shown when a paste brings no text: a message that starts with the program's
 * name and a title that does not. The wording depends on the outcome and on whether the clipboard
 * or the selection was asked. A paste that brought text gives no report.
 */
#include "platform/window/PasteReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

TEST(PasteReport, NamesWhyNothingWasPastedFromWhichSelection)
{
    struct ReportCase {
        PasteOutcome outcome;
        PasteSource source;
        std::string message;
        std::string title;
    };
    const std::vector<ReportCase> cases{
        {PasteOutcome::empty, PasteSource::clipboard, "biorhythm: nothing pasted: the clipboard is empty",
         "Nothing pasted: the clipboard is empty"},
        {PasteOutcome::noText, PasteSource::primary, "biorhythm: nothing pasted: the selection holds no text",
         "Nothing pasted: the selection holds no text"},
        {PasteOutcome::noAnswer, PasteSource::clipboard,
         "biorhythm: nothing pasted: the program holding the clipboard did not answer",
         "Nothing pasted: the program holding the clipboard did not answer"},
    };
    for (const ReportCase& testCase : cases) {
        const std::optional<PasteReport> report = pasteReport(testCase.outcome, testCase.source);
        // This must stop the test, not just record a failure, because the lines below read the
        // report and an empty optional has none.
        ASSERT_TRUE(report.has_value()) << testCase.message;
        EXPECT_EQ(report->message, testCase.message);
        EXPECT_EQ(report->title, testCase.title);
    }
}

// Both sources are tried, since the outcome alone must settle that there is nothing to report.
TEST(PasteReport, IsNoneWhenTextCame)
{
    EXPECT_FALSE(pasteReport(PasteOutcome::text, PasteSource::clipboard).has_value());
    EXPECT_FALSE(pasteReport(PasteOutcome::text, PasteSource::primary).has_value());
}

} // namespace
} // namespace biorhythm
