/*
 * Draws the fixed parts of the chart: a legend row per entry of cycleTable, and three horizontal
 * lines that bound and halve the curve area. Text is placed by row and column but lines by pixel,
 * so the legend turns its row number into a pixel height to keep a sample beside its caption.
 */
#include "chart/LegendAndFrame.h"

#include "chart/CycleTable.h"
#include "platform/services/ScreenServices.h"
#include "runtime/NumberRules.h"

namespace biorhythm {

namespace {

// Captions end in column 77 whatever their length.
constexpr Extended captionEndColumn = 78;
constexpr Extended sampleLineLeft = 442;
constexpr Extended sampleLineRight = 508;
constexpr Extended sampleLineSpacing = 11;

constexpr Extended frameLeft = 1;
constexpr Extended frameRight = 610;
constexpr Extended upperFrameRow = 58;
constexpr Extended lowerFrameRow = 276;
// Midway between the frame lines: (58 + 276) / 2 = 167. Moving either line means moving this one
// too.
constexpr Extended centreRow = 167;
constexpr std::uint16_t frameStyle = 0xA0A0;
constexpr std::uint16_t centreStyle = 0x7000;

} // namespace

void drawLegend(ScreenServices& screen)
{
    float row = 0;
    for (const Cycle& cycle : cycleTable) {
        screen.setTextColour(cycle.legendColour);
        row = storeSingle(row + 1);
        // The start column depends on the length: "Physical" has 8 characters, so it starts at 78
        // - 8 = 70 and fills columns 70 to 77.
        screen.moveCursor(toInt16(row), toInt16(captionEndColumn - static_cast<Extended>(cycle.caption.size())));
        screen.printText(cycle.caption);
        screen.endLine();
        // Rows 1, 2 and 3 give heights 11, 22 and 33, all above the upper frame line at 58.
        const Extended sampleRow = sampleLineSpacing * row;
        screen.drawLine(sampleLineLeft, sampleRow, sampleLineRight, sampleRow, cycle.legendColour, cycle.lineStyle);
    }
}

void drawFrame(ScreenServices& screen)
{
    screen.drawLine(frameLeft, upperFrameRow, frameRight, upperFrameRow, defaultDrawingColour, frameStyle);
    screen.drawLine(frameLeft, lowerFrameRow, frameRight, lowerFrameRow, defaultDrawingColour, frameStyle);
    screen.drawLine(frameLeft, centreRow, frameRight, centreRow, defaultDrawingColour, centreStyle);
}

} // namespace biorhythm
