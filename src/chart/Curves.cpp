#include "chart/Curves.h"

#include "chart/CurveSamples.h"

#include "platform/services/ScreenServices.h"
#include "runtime/NumberRules.h"

namespace biorhythm {

namespace {

constexpr Extended zeroLevelOffset = 100;
constexpr Extended amplitude = 88;
// Y runs from 12 to 188 below this row, so the zero level is row 167.
constexpr Extended topRow = 67;

} // namespace

void drawCurve(const Cycle& cycle, float daysLived, ScreenServices& screen)
{
    const CurveSamples samples(cycle, daysLived);
    for (int index = 0; index < CurveSamples::count; ++index) {
        const std::int16_t column = CurveSamples::column(index);
        const float offset = storeSingle(zeroLevelOffset - amplitude * samples.sine(index));
        const Extended row = topRow + offset;
        if (index == 0) {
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
