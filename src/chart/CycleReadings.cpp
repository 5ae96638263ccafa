/*
 * Takes each cycle's level, direction and critical flag from the same CurveSamples its curve is
 * drawn through, so the figures agree with the picture.
 */
#include "chart/CycleReadings.h"

#include "chart/CurveSamples.h"
#include "runtime/NumberRules.h"

#include <cstddef>

namespace biorhythm {

namespace {

CycleReading readCycle(const Cycle& cycle, float daysLived)
{
    const CurveSamples samples(cycle, daysLived);
    const Extended today = samples.sine(CurveSamples::chartDateIndex);
    const Extended tomorrow = samples.sine(CurveSamples::chartDateIndex + 1);
    // The comparisons use the unrounded sines. The zero test catches a curve rising off the mid
    // line: 0 then 0.2 shows no change of sign.
    return {
        .caption = cycle.caption,
        .level = storeSingle(today),
        .rising = tomorrow > today,
        .critical = today == 0 || (today < 0) != (tomorrow < 0),
    };
}

} // namespace

CycleReadings readCycles(float daysLived)
{
    CycleReadings readings;
    for (std::size_t index = 0; index < cycleTable.size(); ++index) {
        readings[index] = readCycle(cycleTable[index], daysLived);
    }
    return readings;
}

} // namespace biorhythm
