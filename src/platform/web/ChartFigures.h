#pragma once

#include <array>
#include <string>

namespace biorhythm {

// One cycle on the chart date, as the chart reads it from its own curve.
struct CycleFigures {
    // The legend's caption, a text that lasts as long as the program.
    const char* caption = "";
    // The curve's height in parts of its full swing, -1 to 1.
    float level = 0;
    bool rising = false;
    // The curve meets or crosses its mid line from the chart date to the
    // next day.
    bool critical = false;
};

// What the page is told of a chart beside its pixels: the keys that bring
// it back for its address, and the cycles for its readers. Texts are the
// page's (UTF-8).
struct ChartFigures {
    std::string birthDateText;
    // The address's query gave the birth date: the address keeps it.
    bool birthDateFromAddress = false;
    // The chart date as the program took it, typed again on the new-date
    // screen to draw the same chart.
    std::string chartDateText;
    std::array<CycleFigures, 3> cycles;
};

} // namespace biorhythm
