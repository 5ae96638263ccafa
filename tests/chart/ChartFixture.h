#pragma once

#include "app/ProgramState.h"
#include "dates/CalendarData.h"
#include "platform/Clock.h"
#include "platform/EmulatedScreen.h"
#include "platform/ProgramFailure.h"
#include "platform/StandardServices.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace biorhythm::testing {

// An in-memory graphics screen and a program state whose month table is
// loaded, as every chart finds them.
class ChartTest : public ::testing::Test {
protected:
    ChartTest()
    {
        services.setGraphicsMode();
        state.bannerText = "B i o r h y t h m s";
        loadMonthTable(state.calendarData, state.monthTable);
    }

    const EmulatedScreen& screen() const { return services.screen(); }

    // Plain modulo on the raw engine output gives the same sequence with
    // every standard library, unlike the distributions.
    int uniform(int lowest, int highest)
    {
        const auto range = static_cast<std::uint32_t>(highest - lowest + 1);
        return lowest + static_cast<int>(engine() % range);
    }

    ScriptedBackEnd backEnd;
    StandardServices services{backEnd, "", Clock("03-15-1987")};
    ProgramState state;
    std::mt19937 engine{20240601U};
};

// How many pixels of a colour the screen shows.
inline int countOfColour(const EmulatedScreen& screen, int colour)
{
    int count = 0;
    for (const std::uint8_t value : screen.pixels()) {
        count += value == colour ? 1 : 0;
    }
    return count;
}

} // namespace biorhythm::testing
