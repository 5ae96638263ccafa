/*
 * Writes the strip of 39 days below the curves and marks the chart date in it. The walk starts
 * eight days before the chart date and steps the day before printing it, while the weekday labels
 * come separately from the calendar cursor. The two agree only if the caller has placed that
 * cursor first. Because the chart date falls in the same column on every chart, its marks are
 * drawn at fixed pixels.
 */
#include "chart/CalendarStrip.h"

#include "chart/MonthTableIndex.h"
#include "dates/CalendarData.h"
#include "platform/services/ScreenServices.h"
#include "runtime/NumberRules.h"
#include "runtime/NumberText.h"

#include <cstdint>
#include <string>

namespace biorhythm {

namespace {

constexpr int weekdayRow = 23;
constexpr int tensRow = 24;
constexpr int unitsRow = 25;
constexpr std::int16_t lastDayShown = 38;
// The chart date is the eighth day shown; the walk starts on the day before
// the first.
constexpr Extended daysBeforeWalkStart = 8;
constexpr Extended firstTwoDigitDay = 10;
// The label that closes the week; the next one is the first again.
constexpr std::string_view lastLabelOfWeek = "f ";

// The chart date is dayShown 7, so it stands in text column 15. At 8 pixels a column that is x 112
// to 119, inside this box, and the marker at 115 is the box's middle.
constexpr Extended boxLeft = 108;
constexpr Extended boxTop = 306;
constexpr Extended boxRight = 122;
constexpr Extended boxBottom = 348;
constexpr Extended markerColumn = 115;
constexpr Extended markerBottom = 305;
constexpr Extended markerTop = 58;
constexpr int markerColour = 8;
constexpr std::uint16_t markerStyle = 0x00FF;

} // namespace

void drawCalendarStrip(const ChartInput& input, CalendarData& calendarData, ScreenServices& screen, float monthIndex)
{
    const MonthTable& table = input.monthTable;
    const float chartDay = input.chartDate.day;
    float month = monthIndex;
    float day = 0;
    if (chartDay < daysBeforeWalkStart) {
        // Chart day 3 after a month of 30 days starts the walk at 30 + 3 - 8 = 25, so the first
        // day shown is the 26th. The index is not wrapped here or in the loop, so the table needs
        // a neighbouring month at both ends.
        month = storeSingle(monthIndex - 1.0L);
        day = storeSingle(table.monthLength[monthTableIndex(month)] + chartDay - daysBeforeWalkStart);
    } else {
        day = storeSingle(chartDay - daysBeforeWalkStart);
    }

    for (std::int16_t dayShown = 0; dayShown <= lastDayShown; ++dayShown) {
        const int column = 2 * dayShown + 1;
        screen.moveCursor(weekdayRow, column);
        const std::string label = calendarData.readText();
        screen.printText(label);
        // The comparison includes the label's trailing blank; without the restart the next read
        // would run past the week's labels.
        if (label == lastLabelOfWeek) {
            calendarData.restart();
        }

        day = storeSingle(day + 1.0L);
        // The strip can cross two month ends: from the 26th of a 30-day month it runs through the
        // whole next month into a third.
        if (day > table.monthLength[monthTableIndex(month)]) {
            month = storeSingle(month + 1.0L);
            day = 1;
        }
        // Padded to three characters: blank, tens (or blank), units.
        std::string dayText = numberToText(day);
        // The number's text starts with a blank, so 7 becomes two blanks and a 7, and 10 is
        // already three characters long. Position 1 is then the tens place in both cases.
        if (day < firstTwoDigitDay) {
            dayText.insert(0, 1, ' ');
        }
        screen.moveCursor(tensRow, column);
        screen.printText(dayText.substr(1, 1));
        screen.moveCursor(unitsRow, column);
        screen.printText(dayText.substr(dayText.size() - 1));
    }
}

void drawDateMarks(ScreenServices& screen)
{
    screen.drawBox(boxLeft, boxTop, boxRight, boxBottom);
    screen.drawLine(markerColumn, markerBottom, markerColumn, markerTop, markerColour, markerStyle);
}

} // namespace biorhythm
