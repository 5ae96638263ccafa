#pragma once

#include "platform/screen/PixelGeometry.h"

namespace biorhythm {

// The window's own arithmetic: where the picture shows in it and how large
// and where the window opens. No SDL here, so that it can be tested on its
// own.

// The largest 4:3 rectangle that fits `output`, centred, the rest left as a
// black border.
PixelRectangle letterboxRectangle(PixelSize output);

// How the screen fills the window's output pixels.
enum class ScalingMode {
    // The largest centred 4:3 picture (letterboxRectangle).
    sharp,
    // Every screen row the same whole number of output rows, the most that
    // fit with the width that 4:3 gives that height.
    wholeRows,
    // Every screen pixel the same whole number of output pixels each way:
    // of the sizes that fit, the one whose shape is nearest to 4:3, the
    // larger of two equally near.
    wholePixels,
};

// The mode after `mode`, round again to sharp after the last.
ScalingMode nextScalingMode(ScalingMode mode);

// Where a `source` picture shows in `output` in `mode`, centred. Where the
// output is too small for one whole multiple, the sharp 4:3 picture.
PixelRectangle pictureRectangle(PixelSize output, PixelSize source, ScalingMode mode);

// The first window size: the largest whole multiple of 640 x 480 that fills
// at most nine tenths of the usable desktop; on a desktop too small for even
// 640 x 480 there, the largest 4:3 size that fits in them (at least 4 x 3).
PixelSize initialWindowSize(PixelSize usableDesktop);

// The first size's place: centred in the usable desktop, so that all of the
// window is on the screen.
PixelRectangle initialWindowPlace(PixelRectangle usableDesktop);

// What a window manager adds around the window: title bar and borders.
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The window's place once its frame is known: the first size where the
// framed window fits the usable desktop, otherwise the largest size (whole
// multiples of 640 x 480 where one fits, else 4:3) whose frame does; the
// frame centred in the usable desktop.
PixelRectangle framedWindowPlace(PixelRectangle usableDesktop, FrameBorders borders);

// Whether a window at `client` is, with its frame, wholly on the usable desktop.
bool frameFitsIn(PixelRectangle usableDesktop, PixelRectangle client, FrameBorders borders);

// How small the window may be made: a quarter of 640 x 480 each way, or the
// first size where that is smaller still, so that the least size a window
// manager allows never pushes the window off a small screen.
PixelSize minimumWindowSize(PixelSize initialSize);

} // namespace biorhythm
