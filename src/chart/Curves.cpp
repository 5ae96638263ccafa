#include "chart/Curves.h"

#include "chart/CurveSine.h"

#include "platform/services/ScreenServices.h"
#include "runtime/NumberRules.h"

#include <cmath>
#include <cstdint>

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
constexpr Extended zeroLevelOffset = 100;
constexpr Extended amplitude = 88;
// Y runs from 12 to 188 below this row, so the zero level is row 167.
constexpr Extended topRow = 67;

constexpr std::int16_t firstSampleColumn = 1;
constexpr std::int16_t lastAllowedColumn = 610;
constexpr std::int16_t sampleSpacing = 16;

} // namespace

void drawCurve(const Cycle& cycle, float daysLived, ScreenServices& screen)
{
    const Extended lengthDays = cycle.lengthDays;
    // Only the fraction is kept: the cycle's phase on the first day shown.
    const Extended cyclesLived = (daysLived - daysBeforeChartDate) / lengthDays;
    const float phaseFraction = storeSingle(cyclesLived - wholePart(cyclesLived));
    const float cyclesShown = storeSingle(daysShown / lengthDays);
    const float phaseOffsetPixels = storeSingle((lengthDays / daysShown) * curveAreaWidth * phaseFraction);

    for (std::int16_t column = firstSampleColumn; column <= lastAllowedColumn;
         column = static_cast<std::int16_t>(column + sampleSpacing)) {
        const Extended pixelsIntoCycle = static_cast<Extended>(phaseOffsetPixels) + column;
        const float angle = storeSingle(cyclesShown * pixelsIntoCycle * anglePerCycle / curveAreaWidth);
        const float offset = storeSingle(zeroLevelOffset - amplitude * curveSine(angle));
        const Extended row = topRow + offset;
        if (column == firstSampleColumn) {
            // Starts the curve on its own first point rather than joining it
            // to whatever was drawn last.
            screen.plotPoint(column, row);
        }
        screen.drawLineTo(column, row, cycle.curveColour, cycle.lineStyle);
    }
}

void drawCurves(float daysLived, ScreenServices& screen)
{
    for (const Cycle& cycle : cycleTable) {
        drawCurve(cycle, daysLived, screen);
    }
}

} // namespace biorhythm
