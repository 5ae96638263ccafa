#pragma once

#include "chart/CycleTable.h"
#include "runtime/NumberRules.h"

#include <cstdint>

namespace biorhythm {

// Where a cycle's curve stands at each of its 39 samples, 16 pixels apart
// from x = 1, phased from the days lived of the chart date: the figures the
// curve is drawn through, for the drawing and for anyone who reads them.
class CurveSamples {
public:
    static constexpr int count = 39;
    // The chart date is the eighth day shown: its sample is the eighth.
    static constexpr int chartDateIndex = 7;

    CurveSamples(const Cycle& cycle, float daysLived);

    static std::int16_t column(int index);
    // The sine the sample's row is drawn from: 1 at the top of the swing, 0
    // on the mid line, -1 at the bottom.
    Extended sine(int index) const;

private:
    float cyclesShown_ = 0;
    float phaseOffsetPixels_ = 0;
};

} // namespace biorhythm
