#include "chart/CurveSamples.h"

namespace biorhythm {

namespace {

// The chart starts 7 days before the chart date.
constexpr Extended daysBeforeChartDate = 7;
constexpr Extended daysShown = 39;

} // namespace

CurveSamples::CurveSamples(const Cycle& cycle, float daysLived)
{
    const Extended lengthDays = cycle.lengthDays;
    // Only the fraction is kept: the cycle's phase on the first day shown.
    const Extended cyclesLived = (daysLived - daysBeforeChartDate) / lengthDays;
    const float phaseFraction = storeSingle(cyclesLived - wholePart(cyclesLived));
    cyclesShown_ = storeSingle(daysShown / lengthDays);
    phaseOffsetPixels_ = storeSingle((lengthDays / daysShown) * curveAreaWidth * phaseFraction);
}

} // namespace biorhythm
