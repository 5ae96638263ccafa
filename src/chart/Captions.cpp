/*
 * Prints the head of the chart: three banner rows, then three caption lines over those same rows.
 * The lengths are worked out before anything is placed, because each line's starting column
 * follows from them. The title's end column also positions the birth line and is handed back to
 * the caller.
 */
#include "chart/Captions.h"

#include "chart/MonthTableIndex.h"
#include "platform/services/ScreenServices.h"
#include "runtime/NumberRules.h"
#include "runtime/NumberText.h"

#include <array>

namespace biorhythm {

namespace {

constexpr std::array<int, 3> bannerColours{1, 2, 4};
constexpr int captionColour = 13;

constexpr int titleRow = 1;
constexpr int birthRow = 2;
constexpr int livedRow = 3;

// The lines are placed by these measures rather than by what they print:
// they leave out the blanks round a printed year and the words round the
// days lived, so a line can stand a column or so off its printed centre.
constexpr Extended titleFixedLength = 15;
constexpr Extended birthFixedLength = 10;
constexpr Extended livedFixedLength = 10;
constexpr Extended titleCentreColumn = 37;
constexpr Extended livedCentreColumn = 32;

Extended lengthOf(const std::string& text)
{
    return static_cast<Extended>(text.size());
}

} // namespace

float drawCaptions(const ChartInput& input, ScreenServices& screen, float monthIndex)
{
    screen.moveCursor(1, 1);
    for (const int colour : bannerColours) {
        screen.setTextColour(colour);
        screen.printText(input.bannerText);
        screen.endLine();
    }

    const DateFields& chart = input.chartDate;
    const DateFields& birth = input.birthDate;
    const std::string& chartMonthName = input.monthTable.monthName[monthTableIndex(monthIndex)];
    // The birth month is looked up without the leap offset, since only its name is used and not
    // its length.
    const std::string& birthMonthName = input.monthTable.monthName[monthTableIndex(birth.month)];

    // A month name of 5 letters and a day text of 2 characters give 5 + 15 + 2 = 22. The title
    // then starts in column 37 - 11 = 26 and its end column is 37 + 11 = 48.
    const float titleLength = storeSingle(lengthOf(chartMonthName) + titleFixedLength + lengthOf(chart.dayText));
    const float titleEndColumn = storeSingle(titleLength / 2.0L + titleCentreColumn);
    const float bornLength = storeSingle(lengthOf(birthMonthName) + birthFixedLength + lengthOf(birth.dayText));
    // For 10000 days the number's text has 6 characters with its leading blank, so the length is
    // 16 and the line starts in column 32 - 8 = 24.
    const float livedLength = storeSingle(lengthOf(numberToText(input.daysLived)) + livedFixedLength);

    // Replaces the last banner colour, which would otherwise carry over into the captions.
    screen.setTextColour(captionColour);

    screen.moveCursor(titleRow, toInt16(titleCentreColumn - titleLength / 2.0L));
    screen.printText("Chart for ");
    screen.printText(chartMonthName);
    screen.printText(chart.dayText);
    screen.printText(",");
    screen.printNumber(chart.year);

    // Aligned by its end rather than centred: with an end column of 48 and a length of 17 the line
    // starts in column 31.
    screen.moveCursor(birthRow, toInt16(static_cast<Extended>(titleEndColumn) - bornLength));
    screen.printText("Born ");
    screen.printText(birthMonthName);
    screen.printText(birth.dayText);
    screen.printText(",");
    screen.printNumber(birth.year);

    screen.moveCursor(livedRow, toInt16(livedCentreColumn - livedLength / 2.0L));
    screen.printText("You have lived ");
    screen.printNumber(input.daysLived);
    screen.printText(" days");
    screen.endLine();
    return titleEndColumn;
}

} // namespace biorhythm
