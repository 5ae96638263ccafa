/*
 * Runs the program once per table row with a scripted keyboard and a clock fixed at 03-15-1987,
 * and compares what the chart listener was told with the expected lines. Each chart becomes one
 * text of birth date, chart date and whole days lived, in the order drawn, so a missing, extra or
 * reordered chart fails the comparison.
 */
#include "app/DriverFixture.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace biorhythm::testing {
namespace {

struct ListenerCase {
    const char* name;
    const char* commandLine;
    // No value means that no "bio" exists, which differs from an empty string: that would leave an
    // empty file.
    std::optional<std::string> bio;
    const char* keys;
    std::vector<std::string> told;
};

class ChartListenerTest : public DriverTest, public ::testing::WithParamInterface<ListenerCase> {};

// The listener hears of every chart once it is drawn, with the two dates as
// the program took them (today's text for a chart date left empty) and the
// days lived, and of nothing that was refused.
TEST_P(ChartListenerTest, HearsTheDatesOfEveryChartDrawn)
{
    const ListenerCase& testCase = GetParam();
    placeBio(testCase.bio);
    ScriptedBackEnd backEnd(parseKeyScript(testCase.keys));
    StandardServices services(backEnd, testCase.commandLine, Clock("03-15-1987"));
    std::vector<std::string> told;
    runProgram(services, [&told](const ChartShown& chart) {
        // The dates are compared as source text, so "9 15 73" must arrive with its blanks and not
        // in a normalised form.
        told.push_back(chart.birthDate.sourceText + " | " + chart.chartDate.sourceText + " | "
                       + std::to_string(static_cast<long>(chart.daysLived)));
    });
    EXPECT_EQ(told, testCase.told) << testCase.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ChartListenerTest,
    ::testing::Values(
        ListenerCase{"command line, then a new date",
                     "9-15-73",
                     std::nullopt,
                     "y3-20-1987\\rn",
                     {"9-15-73 | 03-15-1987 | 4929", "9-15-73 | 3-20-1987 | 4934"}},
        ListenerCase{"bio", "", "1-1-50\r\n", "n", {"1-1-50 | 03-15-1987 | 13587"}},
        ListenerCase{"typed after a refused date",
                     "",
                     std::nullopt,
                     "9\\r\\r9 15 73\\r3/20/87\\rn",
                     {"9 15 73 | 3/20/87 | 4934"}},
        ListenerCase{"refused command line, nothing typed", "13-45-73", std::nullopt, "", {}},
        ListenerCase{"refused new date", "9-15-73", std::nullopt, "y2-30-1987\\r", {"9-15-73 | 03-15-1987 | 4929"}}),
    [](const ::testing::TestParamInfo<ListenerCase>& parameter) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "bio"
        // stays as it is and "refused new date" becomes "refused_new_date". The names must stay
        // distinct after this replacement.
        std::string name;
        for (const char character : std::string(parameter.param.name)) {
            name += std::isalnum(static_cast<unsigned char>(character)) != 0 ? character : '_';
        }
        return name;
    });

} // namespace
} // namespace biorhythm::testing
