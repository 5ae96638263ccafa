#pragma once

namespace biorhythm {

// Sizes and places in output pixels, and the screen's shape as shown; no
// SDL here, so that biorhythm-shot draws the picture the window shows.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRectangle&, const PixelRectangle&) = default;
};

// The 640 x 350 screen filled a 4:3 monitor, so it is shown as 640 x 480.
inline constexpr PixelSize shownScreenSize{640, 480};

// Whole factors for the sharp first enlargement of a `source` image that is
// shown in `destination`: each at least the final scale in its direction,
// so that the smooth final step only ever shrinks and blurs no more than one
// output pixel at each edge; held within `largestTexture` (a side of 0
// means no limit).
PixelSize prescaleFactors(PixelSize source, PixelSize destination, PixelSize largestTexture);

} // namespace biorhythm
