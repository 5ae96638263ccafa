#pragma once

#include "dates/DateFields.h"
#include "dates/MonthTable.h"

#include <string_view>

namespace biorhythm {

// What a chart screen is drawn from: the two parsed dates, the month table
// and the day counts of the chart date.
struct ChartInput {
    const DateFields& birthDate;
    const DateFields& chartDate;
    const MonthTable& monthTable;
    float daysLived = 0;
    float referenceDayCount = 0;
    // The text of each banner row.
    std::string_view bannerText;
};

} // namespace biorhythm
