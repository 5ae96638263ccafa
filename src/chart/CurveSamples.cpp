#include "chart/CurveSamples.h"

#include "chart/CurveSine.h"

namespace biorhythm {

namespace {

// The chart starts 7 days before the chart date.
constexpr Extended daysBeforeChartDate = 7;
constexpr Extended daysShown = 39;
// Width of the curve area in pixels; the phase is spread over it at
// 610 / 39 pixels per day although the samples lie 16 pixels apart.
constexpr Extended curveAreaWidth = 610;
// Radians per cycle length. Not 2 pi: the curves have always been drawn
// with this angle, and the chart would change shape without it.
constexpr Extended anglePerCycle = 6.2L;

constexpr int firstSampleColumn = 1;
constexpr int sampleSpacing = 16;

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

std::int16_t CurveSamples::column(int index)
{
    return static_cast<std::int16_t>(firstSampleColumn + index * sampleSpacing);
}

Extended CurveSamples::sine(int index) const
{
    const Extended pixelsIntoCycle = static_cast<Extended>(phaseOffsetPixels_) + column(index);
    const float angle = storeSingle(cyclesShown_ * pixelsIntoCycle * anglePerCycle / curveAreaWidth);
    return curveSine(angle);
}

} // namespace biorhythm
