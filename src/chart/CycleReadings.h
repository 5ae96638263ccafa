#pragma once

#include "chart/CycleTable.h"

#include <array>
#include <string_view>

namespace biorhythm {

// A cycle's curve on the chart date, read from the samples it is drawn
// through: the chart date's sample and the next day's.
struct CycleReading {
    std::string_view caption;
    // The curve's height at the chart date, in parts of its full swing: 1 at
    // the top, 0 on the mid line, -1 at the bottom.
    float level = 0;
    // The next day's sample stands higher.
    bool rising = false;
    // The curve meets or crosses its mid line from the chart date to the
    // next day.
    bool critical = false;
};

using CycleReadings = std::array<CycleReading, 3>;

// The three cycles in table order, for the days lived of the chart date.
CycleReadings readCycles(float daysLived);

} // namespace biorhythm
