/*
 * Works out how many whole times to enlarge an image in each direction: the scale rounded up, then
 * cut back to what the largest texture holds.
 */
#include "platform/screen/PixelGeometry.h"

#include <algorithm>

namespace biorhythm {

namespace {

// The smallest whole number at least `shown` / `source`, for positive sizes.
int wholeFactorCovering(int shown, int source)
{
    // 480 shown from 350 gives 829 / 350 = 2; a shrunk image still gets 1.
    return std::max(1, (shown + source - 1) / source);
}

int limitFactor(int factor, int source, int largestSide)
{
    if (largestSide <= 0) {
        return factor;
    }
    // The factor is at least 1, as clamp needs of its upper bound.
    return std::clamp(largestSide / source, 1, factor);
}

} // namespace

PixelSize prescaleFactors(PixelSize source, PixelSize destination, PixelSize largestTexture)
{
    if (source.width <= 0 || source.height <= 0) {
        return PixelSize{1, 1};
    }
    return PixelSize{
        .width = limitFactor(wholeFactorCovering(destination.width, source.width), source.width, largestTexture.width),
        .height =
            limitFactor(wholeFactorCovering(destination.height, source.height), source.height, largestTexture.height),
    };
}

} // namespace biorhythm
