#pragma once

namespace biorhythm {

class ScreenServices;

// Each cycle's caption ending in column 77 of rows 1 to 3, with a sample of
// its line style to the left of the captions.
void drawLegend(ScreenServices& screen);

// The dotted upper and lower frame lines and the centre line, the zero level
// of the curves.
void drawFrame(ScreenServices& screen);

} // namespace biorhythm
