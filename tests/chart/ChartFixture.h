#pragma once

#include "chart/ChartInput.h"
#include "chart/ChartScreen.h"
#include "dates/CalendarData.h"
#include "dates/DateFields.h"
#include "dates/DateParsing.h"
#include "dates/DayCounting.h"
#include "dates/MonthTable.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "platform/screen/EmulatedScreen.h"
#include "platform/services/Clock.h"
#include "platform/services/StandardServices.h"
#include "runtime/ProgramFailure.h"
#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace biorhythm::testing {

// What the driver holds for a chart: the dates, the calendar list with its
// cursor and the month table loaded from it, the counts and the banner.
struct ChartState {
    DateFields birthDate;
    DateFields chartDate;
    CalendarData calendarData;
    MonthTable monthTable = loadMonthTable(calendarData);
    float daysLived = 0;
    float referenceDayCount = 0;
    std::string bannerText = "B i o r h y t h m s";

    ChartInput input() const { return {birthDate, chartDate, monthTable, daysLived, referenceDayCount, bannerText}; }
};

// An in-memory graphics screen and the chart state with its month table
// loaded, as every chart finds them.
class ChartTest : public ::testing::Test {
protected:
    ChartTest() { services.setGraphicsMode(); }

    const EmulatedScreen& screen() const { return services.screen(); }

    // One chart from the two date texts, as the driver draws it (an empty
    // chart text stands for the fixed today); returns titleEndColumn.
    float drawChartFor(const std::string& birthText, const std::string& chartText)
    {
        state.birthDate.sourceText = birthText;
        state.chartDate.sourceText = chartText;
        parseDates(state.birthDate, state.chartDate, today, true);
        state.monthTable = loadMonthTable(state.calendarData);
        const DayCounts counts = computeDayCounts(state.monthTable, state.birthDate, state.chartDate);
        state.daysLived = counts.daysLived;
        state.referenceDayCount = counts.referenceDayCount;
        return drawChartScreen(state.input(), state.calendarData, services);
    }

    // Plain modulo on the raw engine output gives the same sequence with
    // every standard library, unlike the distributions.
    int uniform(int lowest, int highest)
    {
        const auto range = static_cast<std::uint32_t>(highest - lowest + 1);
        return lowest + static_cast<int>(engine() % range);
    }

    static constexpr const char* today = "03-15-1987";
    ScriptedBackEnd backEnd;
    StandardServices services{backEnd, "", Clock(today)};
    ChartState state;
    std::mt19937 engine{20240601U};
};

// How many pixels of a colour the screen shows.
inline int countOfColour(const EmulatedScreen& screen, int colour)
{
    int count = 0;
    for (const std::uint8_t value : screen.colourNumbers()) {
        count += value == colour ? 1 : 0;
    }
    return count;
}

} // namespace biorhythm::testing
