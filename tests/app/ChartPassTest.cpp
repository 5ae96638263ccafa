#include "app/ChartPass.h"

#include "app/ProgramState.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "platform/services/Clock.h"
#include "platform/services/StandardServices.h"
#include "support/FailureCode.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <string>

namespace biorhythm {
namespace {

using testSupport::failureOf;

// One chart pass over a program state as the driver keeps it between
// charts: what the pass leaves for the question after the chart.
class ChartPass : public ::testing::Test {
protected:
    ChartPass()
    {
        services.setGraphicsMode();
        state.bannerText = "B i o r h y t h m s";
    }

    const EmulatedScreen& screen() const { return services.screen(); }

    ScriptedBackEnd backEnd;
    StandardServices services{backEnd, "", Clock("03-15-1987")};
    ProgramState state;
};

TEST_F(ChartPass, LeavesTheCountsTheTitleEndAndAColourCounterOfZero)
{
    struct Case {
        std::string birthText;
        std::string chartText;
        bool firstPass = true;
        int titleColumn = 0;
        std::string title;
        float daysLived = 0;
        float titleEndColumn = 0;
    };
    const Case cases[] = {
        // An empty chart text: today from the clock.
        {"9-15-73", "", true, 26, "Chart for March 15, 1987", 4929, 48.5F},
        {"9-15-73", "1-15-1987", true, 24, "Chart for January 15, 1987", 4870, 49.5F},
        // A later pass keeps the birth texts of the first.
        {"1 1 1", "5-18-1973", false, 26, "Chart for May 18, 1973", -120, 47.5F},
    };
    for (const Case& testCase : cases) {
        state.birthDate.sourceText = testCase.birthText;
        state.chartDate.sourceText = testCase.chartText;
        state.colourCounter = 11;
        runChartPass(state, services, testCase.firstPass);
        EXPECT_EQ(state.colourCounter, 0) << testCase.title;
        EXPECT_EQ(state.daysLived, testCase.daysLived) << testCase.title;
        EXPECT_EQ(state.titleEndColumn, testCase.titleEndColumn) << testCase.title;
        const int lastColumn = testCase.titleColumn + static_cast<int>(testCase.title.size()) - 1;
        EXPECT_EQ(testing::textAt(screen(), 1, testCase.titleColumn, lastColumn), testCase.title);
    }
}

TEST_F(ChartPass, AFailedPassKeepsTheCountersOfTheChartBefore)
{
    state.birthDate.sourceText = "9-15-73";
    runChartPass(state, services, true);
    state.colourCounter = 3;

    // 13 is no month: the dates are refused before anything is drawn.
    state.chartDate.sourceText = "13-1-1987";
    EXPECT_EQ(failureOf([&] { runChartPass(state, services, false); }), FailureCode::invalidArgument);
    EXPECT_EQ(state.colourCounter, 3);
    EXPECT_EQ(state.titleEndColumn, 48.5F);
    EXPECT_EQ(testing::textAt(screen(), 1, 26, 49), "Chart for March 15, 1987");
}

} // namespace
} // namespace biorhythm
