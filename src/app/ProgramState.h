#pragma once

#include "dates/CalendarData.h"
#include "dates/DateFields.h"
#include "dates/MonthTable.h"

#include <cstdint>
#include <string>

namespace biorhythm {

// The values that live for the whole run and that every stage of a chart
// reads or sets.
struct ProgramState {
    DateFields birthDate;
    DateFields chartDate;
    MonthTable monthTable;
    CalendarData calendarData;
    float daysLived = 0;
    float referenceDayCount = 0;
    std::int16_t colourCounter = 0;
    float titleEndColumn = 0;
    std::string bannerText;
};

} // namespace biorhythm
