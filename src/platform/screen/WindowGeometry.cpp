/*
 * Works out in whole pixels where the picture and the window go. letterboxRectangle centres a 4:3
 * picture in an output, and prescaleFactors picks whole enlargement factors within a texture
 * limit. For the window, initialWindowSize chooses a size, which initialWindowPlace centres as it
 * is and framedWindowPlace first checks against the room left inside the frame borders;
 * frameFitsIn tests a finished placement. Nothing is kept between calls, so they need no
 * particular order.
 */
#include "platform/screen/WindowGeometry.h"

#include <algorithm>

namespace biorhythm {

namespace {

constexpr int shapeWidth = 4;
constexpr int shapeHeight = 3;

// The smallest whole number at least `shown` / `source`, for positive sizes.
int wholeFactorCovering(int shown, int source)
{
    // Rounds the division up: 1000 shown from 640 gives 1639 / 640 = 2. A shown size of zero still
    // gives 1.
    return std::max(1, (shown + source - 1) / source);
}

int limitFactor(int factor, int source, int largestSide)
{
    // A limit of zero or less means there is none.
    if (largestSide <= 0) {
        return factor;
    }
    // A source larger than the limit still gets 1. The factor must be at least 1 already, since
    // clamp needs ordered bounds.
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
    PixelSize shown = output;
    if (widerThanScreen) {
        // Half the divisor is added to round to the nearest pixel: 1920 by 1080 gives (4320 + 1) /
        // 3 = 1440 wide, so x becomes 240.
        shown.width =
            static_cast<int>((static_cast<long long>(output.height) * shapeWidth + shapeHeight / 2) / shapeHeight);
    } else {
        shown.height =
            static_cast<int>((static_cast<long long>(output.width) * shapeHeight + shapeWidth / 2) / shapeWidth);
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
    // An empty source would make the factors divide by zero.
    if (source.width <= 0 || source.height <= 0) {
        return PixelSize{1, 1};
    }
    return PixelSize{
        .width = limitFactor(wholeFactorCovering(destination.width, source.width), source.width, largestTexture.width),
        .height =
            limitFactor(wholeFactorCovering(destination.height, source.height), source.height, largestTexture.height),
    };
}

PixelSize initialWindowSize(PixelSize usableDesktop)
{
    constexpr int shareTenths = 9;
    const long long widthRoom = std::max(0LL, static_cast<long long>(usableDesktop.width) * shareTenths / 10);
    const long long heightRoom = std::max(0LL, static_cast<long long>(usableDesktop.height) * shareTenths / 10);
    // The tighter side decides, so that the same multiple fits both ways.
    const long long multiple = std::min(widthRoom / shownScreenSize.width, heightRoom / shownScreenSize.height);
    if (multiple >= 1) {
        return PixelSize{.width = static_cast<int>(multiple) * shownScreenSize.width,
                         .height = static_cast<int>(multiple) * shownScreenSize.height};
    }
    // Not even one whole screen fits, so the size falls back to steps of 4 by 3: room of 450 by
    // 360 gives min(112, 120) = 112 steps, 448 by 336. At least one step is kept, even on an empty
    // desktop.
    const long long units = std::max(1LL, std::min(widthRoom / shapeWidth, heightRoom / shapeHeight));
    return PixelSize{.width = static_cast<int>(units) * shapeWidth, .height = static_cast<int>(units) * shapeHeight};
}

PixelRectangle initialWindowPlace(PixelRectangle usableDesktop)
{
    const PixelSize size = initialWindowSize(PixelSize{usableDesktop.width, usableDesktop.height});
    return PixelRectangle{.x = usableDesktop.x + (usableDesktop.width - size.width) / 2,
                          .y = usableDesktop.y + (usableDesktop.height - size.height) / 2,
                          .width = size.width,
                          .height = size.height};
}

PixelRectangle framedWindowPlace(PixelRectangle usableDesktop, FrameBorders borders)
{
    const PixelSize room{std::max(0, usableDesktop.width - borders.left - borders.right),
                         std::max(0, usableDesktop.height - borders.top - borders.bottom)};
    PixelSize size = initialWindowSize(PixelSize{usableDesktop.width, usableDesktop.height});
    // The tenth left free may be less than the borders take. The size is then chosen again from
    // the whole room inside them.
    if (size.width > room.width || size.height > room.height) {
        const int multiple = std::min(room.width / shownScreenSize.width, room.height / shownScreenSize.height);
        const int units = std::max(1, std::min(room.width / shapeWidth, room.height / shapeHeight));
        size = multiple >= 1 ? PixelSize{multiple * shownScreenSize.width, multiple * shownScreenSize.height}
                             : PixelSize{units * shapeWidth, units * shapeHeight};
    }
    // Centres the client area between the borders; the frame lies outside this rectangle.
    return PixelRectangle{.x = usableDesktop.x + borders.left + (room.width - size.width) / 2,
                          .y = usableDesktop.y + borders.top + (room.height - size.height) / 2,
                          .width = size.width,
                          .height = size.height};
}

bool frameFitsIn(PixelRectangle usableDesktop, PixelRectangle client, FrameBorders borders)
{
    // Touching an edge of the desktop still counts as fitting.
    return client.x - borders.left >= usableDesktop.x && client.y - borders.top >= usableDesktop.y
           && client.x + client.width + borders.right <= usableDesktop.x + usableDesktop.width
           && client.y + client.height + borders.bottom <= usableDesktop.y + usableDesktop.height;
}

PixelSize minimumWindowSize(PixelSize initialSize)
{
    // Capped by the initial size, so that the minimum never exceeds the size the window opens
    // with.
    return PixelSize{.width = std::min(shownScreenSize.width / 4, initialSize.width),
                     .height = std::min(shownScreenSize.height / 4, initialSize.height)};
}

} // namespace biorhythm
