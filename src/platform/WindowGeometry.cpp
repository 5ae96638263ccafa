/*
 * Works out in whole pixels where the 4:3 picture sits in an output, how far to enlarge it before
 * the smooth final scaling, and how large the window starts. The functions share no state, and
 * products of sizes are formed in long long to avoid int overflow.
 */
#include "platform/WindowGeometry.h"

#include <algorithm>

namespace biorhythm {

namespace {

constexpr int shapeWidth = 4;
constexpr int shapeHeight = 3;

// The smallest whole number at least `shown` / `source`, for positive sizes.
int wholeFactorCovering(int shown, int source)
{
    // Division rounded up: 1000 shown from 640 gives 1639 / 640 = 2. A shown size of 0 still gives
    // 1.
    return std::max(1, (shown + source - 1) / source);
}

int limitFactor(int factor, int source, int largestSide)
{
    if (largestSide <= 0) {
        return factor;
    }
    // With source 640 and a limit of 2048, a factor of 4 drops to 3. The factor must be at least
    // 1, as clamp needs ordered bounds; a source beyond the limit stays at 1.
    return std::clamp(largestSide / source, 1, factor);
}

} // namespace

PixelRectangle letterboxRectangle(PixelSize output)
{
    if (output.width <= 0 || output.height <= 0) {
        return PixelRectangle{};
    }
    // Compare output.width / output.height with 4 / 3 in whole numbers.
    const bool widerThanScreen =
        static_cast<long long>(output.width) * shapeHeight > static_cast<long long>(output.height) * shapeWidth;
    // An output of 1920 x 1080 is too wide (5760 > 4320), so the width becomes 1440 with x = 240;
    // 1000 x 1000 keeps its width and gets height 750 with y = 125.
    PixelSize shown = output;
    if (widerThanScreen) {
        shown.width = static_cast<int>((static_cast<long long>(output.height) * shapeWidth + shapeHeight / 2)
                                       / shapeHeight);
    } else {
        shown.height = static_cast<int>((static_cast<long long>(output.width) * shapeHeight + shapeWidth / 2)
                                        / shapeWidth);
    }
    shown.width = std::clamp(shown.width, 1, output.width);
    shown.height = std::clamp(shown.height, 1, output.height);
    return PixelRectangle{.x = (output.width - shown.width) / 2,
                          .y = (output.height - shown.height) / 2,
                          .width = shown.width,
                          .height = shown.height};
}

PixelSize prescaleFactors(PixelSize source, PixelSize destination, PixelSize largestTexture)
{
    if (source.width <= 0 || source.height <= 0) {
        return PixelSize{1, 1};
    }
    // Each direction has its own factor: 640 x 350 shown at 1440 x 1080 gives 3 and 4 when no
    // limit applies.
    return PixelSize{
        .width = limitFactor(wholeFactorCovering(destination.width, source.width), source.width,
                             largestTexture.width),
        .height = limitFactor(wholeFactorCovering(destination.height, source.height), source.height,
                              largestTexture.height),
    };
}

PixelSize initialWindowSize(PixelSize usableDesktop)
{
    constexpr int shareTenths = 9;
    const long long widthRoom = static_cast<long long>(usableDesktop.width) * shareTenths / 10;
    const long long heightRoom = static_cast<long long>(usableDesktop.height) * shareTenths / 10;
    // The tighter direction decides: 1920 x 1080 leaves room for 1728 x 972, so the multiple is 2
    // and the window 1280 x 960.
    const long long multiple =
        std::max(1LL, std::min(widthRoom / shownScreenSize.width, heightRoom / shownScreenSize.height));
    return PixelSize{.width = static_cast<int>(multiple) * shownScreenSize.width,
                     .height = static_cast<int>(multiple) * shownScreenSize.height};
}

} // namespace biorhythm
