/*
 * Works out, in whole numbers, where the picture goes inside the window and where the window goes
 * on the desktop. pictureRectangle() chooses a whole-multiple search by mode and falls back on
 * letterboxRectangle(); the functions that place the window start from initialWindowSize(). No
 * state is kept: each result follows from the arguments and the fixed screen size alone.
 */
#include "platform/window/WindowGeometry.h"

#include <algorithm>
#include <optional>

namespace biorhythm {

namespace {

constexpr int shapeWidth = 4;
constexpr int shapeHeight = 3;

// The width of the 4:3 picture `height` rows high, to the nearest pixel.
long long fourByThreeWidth(long long height)
{
    // Half the divisor (3 / 2 is 1 here) is added so that the division rounds to the nearest: 200
    // rows give 801 / 3 = 267, and 400 rows give 1601 / 3 = 533.
    return (height * shapeWidth + shapeHeight / 2) / shapeHeight;
}

PixelRectangle centred(PixelSize output, long long width, long long height)
{
    const int shownWidth = static_cast<int>(width);
    const int shownHeight = static_cast<int>(height);
    // An odd pixel left over goes to the right or the bottom: a picture 800 wide in 1281 starts at
    // x = 240 and leaves 241 after it.
    return PixelRectangle{.x = (output.width - shownWidth) / 2,
                          .y = (output.height - shownHeight) / 2,
                          .width = shownWidth,
                          .height = shownHeight};
}

std::optional<PixelRectangle> wholeRowsRectangle(PixelSize output, PixelSize source)
{
    // Starts from the most rows that fit and steps down until the width fits too. For 400 source
    // rows in 1000 x 1000, factor 2 needs 1067 columns, too many, so factor 1 gives 533 x 400. The
    // source height must not be zero, which pictureRectangle() sees to.
    for (long long factor = output.height / source.height; factor >= 1; --factor) {
        const long long height = factor * source.height;
        const long long width = fourByThreeWidth(height);
        if (width <= output.width) {
            return centred(output, width, height);
        }
    }
    return std::nullopt;
}

// How far a width : height shape is from 4:3, as the fraction larger : smaller
// (at least 1) of width x 3 and height x 4, kept whole so that equal shapes
// compare equal.
struct ShapeDistance {
    long long larger = 1;
    long long smaller = 1;
    // Compares the two fractions by cross-multiplying, which keeps their order only while both
    // `smaller` values are positive; the sizes compared here are.
    bool operator<(const ShapeDistance& other) const { return larger * other.smaller < other.larger * smaller; }
    bool operator==(const ShapeDistance& other) const { return larger * other.smaller == other.larger * smaller; }
};

ShapeDistance shapeDistance(long long width, long long height)
{
    const long long across = width * shapeHeight;
    const long long down = height * shapeWidth;
    return ShapeDistance{.larger = std::max(across, down), .smaller = std::min(across, down)};
}

std::optional<PixelRectangle> wholePixelsRectangle(PixelSize output, PixelSize source)
{
    std::optional<ShapeDistance> best;
    long long bestWidth = 0;
    long long bestHeight = 0;
    // Tries each pair of multiples that fits. For 640 x 400 in 1920 x 1200, the pairs 1 x 1, 2 x 2
    // and 3 x 3 all have the distance 1.2 and 2 x 3 has 1.25, so the largest of the equal ones
    // wins: 1920 x 1200. A source side of zero would keep its loop from ending.
    for (long long across = 1; across * source.width <= output.width; ++across) {
        for (long long down = 1; down * source.height <= output.height; ++down) {
            const long long width = across * source.width;
            const long long height = down * source.height;
            const ShapeDistance distance = shapeDistance(width, height);
            const bool nearer = !best || distance < *best;
            const bool asNearAndLarger = best && distance == *best && width * height > bestWidth * bestHeight;
            if (nearer || asNearAndLarger) {
                best = distance;
                bestWidth = width;
                bestHeight = height;
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return centred(output, bestWidth, bestHeight);
}

} // namespace

ScalingMode nextScalingMode(ScalingMode mode)
{
    switch (mode) {
    case ScalingMode::sharp:
        return ScalingMode::wholeRows;
    case ScalingMode::wholeRows:
        return ScalingMode::wholePixels;
    case ScalingMode::wholePixels:
        break;
    }
    return ScalingMode::sharp;
}

PixelRectangle pictureRectangle(PixelSize output, PixelSize source, ScalingMode mode)
{
    std::optional<PixelRectangle> whole;
    // The searches divide by the source height and step by the source size, so empty sizes must
    // not reach them.
    if (source.width > 0 && source.height > 0 && output.width > 0 && output.height > 0) {
        if (mode == ScalingMode::wholeRows) {
            whole = wholeRowsRectangle(output, source);
        } else if (mode == ScalingMode::wholePixels) {
            whole = wholePixelsRectangle(output, source);
        }
    }
    // Serves the sharp mode, empty sizes and a search that found no fit alike.
    return whole.value_or(letterboxRectangle(output));
}

PixelRectangle letterboxRectangle(PixelSize output)
{
    if (output.width <= 0 || output.height <= 0) {
        return PixelRectangle{};
    }
    // Compare output.width / output.height with 4 / 3 in whole numbers.
    const bool widerThanScreen =
        static_cast<long long>(output.width) * shapeHeight > static_cast<long long>(output.height) * shapeWidth;
    PixelSize shown = output;
    // The side with room to spare is worked out from the other: 1920 x 1080 is wider (5760 >
    // 4320), so the width becomes 4321 / 3 = 1440 and the picture starts at x = 240.
    if (widerThanScreen) {
        shown.width =
            static_cast<int>((static_cast<long long>(output.height) * shapeWidth + shapeHeight / 2) / shapeHeight);
    } else {
        shown.height =
            static_cast<int>((static_cast<long long>(output.width) * shapeHeight + shapeWidth / 2) / shapeWidth);
    }
    // std::clamp needs its lower bound not above its upper one, which the check for an empty
    // output guarantees.
    shown.width = std::clamp(shown.width, 1, output.width);
    shown.height = std::clamp(shown.height, 1, output.height);
    return PixelRectangle{.x = (output.width - shown.width) / 2,
                          .y = (output.height - shown.height) / 2,
                          .width = shown.width,
                          .height = shown.height};
}

PixelSize initialWindowSize(PixelSize usableDesktop)
{
    constexpr int shareTenths = 9;
    const long long widthRoom = std::max(0LL, static_cast<long long>(usableDesktop.width) * shareTenths / 10);
    const long long heightRoom = std::max(0LL, static_cast<long long>(usableDesktop.height) * shareTenths / 10);
    // A 1920 x 1080 desktop leaves room for 1728 x 972, which is 2 by 2 multiples, so the window
    // opens at 1280 x 960.
    const long long multiple = std::min(widthRoom / shownScreenSize.width, heightRoom / shownScreenSize.height);
    if (multiple >= 1) {
        return PixelSize{.width = static_cast<int>(multiple) * shownScreenSize.width,
                         .height = static_cast<int>(multiple) * shownScreenSize.height};
    }
    // One unit is 4 x 3 pixels. A 640 x 480 desktop leaves 576 x 432, which is 144 units each way
    // and so all of that room; an empty desktop still gives one unit.
    const long long units = std::max(1LL, std::min(widthRoom / shapeWidth, heightRoom / shapeHeight));
    return PixelSize{.width = static_cast<int>(units) * shapeWidth, .height = static_cast<int>(units) * shapeHeight};
}

PixelRectangle initialWindowPlace(PixelRectangle usableDesktop)
{
    const PixelSize size = initialWindowSize(PixelSize{usableDesktop.width, usableDesktop.height});
    // Counted from the desktop's own corner, which need not be 0, 0 on a second monitor.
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
    // Only when the frame leaves too little room is the size chosen again, now from all of that
    // room and not nine tenths. On 800 x 500 with a 60-pixel title bar, the first size 600 x 450
    // exceeds the 440 rows left, so 146 units give 584 x 438.
    if (size.width > room.width || size.height > room.height) {
        const int multiple = std::min(room.width / shownScreenSize.width, room.height / shownScreenSize.height);
        const int units = std::max(1, std::min(room.width / shapeWidth, room.height / shapeHeight));
        size = multiple >= 1 ? PixelSize{multiple * shownScreenSize.width, multiple * shownScreenSize.height}
                             : PixelSize{units * shapeWidth, units * shapeHeight};
    }
    // The result is the place of the window's inside, so the left and top borders are added before
    // the spare room is halved.
    return PixelRectangle{.x = usableDesktop.x + borders.left + (room.width - size.width) / 2,
                          .y = usableDesktop.y + borders.top + (room.height - size.height) / 2,
                          .width = size.width,
                          .height = size.height};
}

bool frameFitsIn(PixelRectangle usableDesktop, PixelRectangle client, FrameBorders borders)
{
    // `client` is the inside without its frame, so each border is counted outwards from it. A
    // frame that just touches the desktop's edge still fits.
    return client.x - borders.left >= usableDesktop.x && client.y - borders.top >= usableDesktop.y
           && client.x + client.width + borders.right <= usableDesktop.x + usableDesktop.width
           && client.y + client.height + borders.bottom <= usableDesktop.y + usableDesktop.height;
}

PixelSize minimumWindowSize(PixelSize initialSize)
{
    return PixelSize{.width = std::min(shownScreenSize.width / 4, initialSize.width),
                     .height = std::min(shownScreenSize.height / 4, initialSize.height)};
}

} // namespace biorhythm
