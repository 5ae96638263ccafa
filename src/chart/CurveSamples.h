#pragma once

#include "chart/CurveSine.h"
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

    static std::int16_t column(int index)
    {
        return static_cast<std::int16_t>(firstSampleColumn + index * sampleSpacing);
    }

    // The sine the sample's row is drawn from: 1 at the top of the swing, 0
    // on the mid line, -1 at the bottom. Here, where the curve's drawing
    // loop can have it inline, as it had before it was shared.
    Extended sine(int index) const
    {
        const Extended pixelsIntoCycle = static_cast<Extended>(phaseOffsetPixels_) + column(index);
        const float angle = storeSingle(cyclesShown_ * pixelsIntoCycle * anglePerCycle / curveAreaWidth);
        return curveSine(angle);
    }

private:
    static constexpr int firstSampleColumn = 1;
    static constexpr int sampleSpacing = 16;
    // Width of the curve area in pixels; the phase is spread over it at
    // 610 / 39 pixels per day although the samples lie 16 pixels apart.
    static constexpr Extended curveAreaWidth = 610;
    // Radians per cycle length. Not 2 pi: the curves have always been drawn
    // with this angle, and the chart would change shape without it.
    static constexpr Extended anglePerCycle = 6.2L;

    float cyclesShown_ = 0;
    float phaseOffsetPixels_ = 0;
};

} // namespace biorhythm
