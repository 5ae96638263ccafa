/*
 * Prints the question that follows a chart and polls the keyboard until a key answers it, taking
 * its columns from the title end that the chart pass stored.
 */
#include "app/ChartQuestion.h"

#include "app/ProgramState.h"
#include "platform/services/ScreenServices.h"
#include "runtime/NumberRules.h"

namespace biorhythm {

namespace {

constexpr char rightArrow = 26;
constexpr char leftArrow = 27;

// The question stands under the title, ending about where the title ends,
// between an arrow on each side.
constexpr int questionRow = 4;
// With a title ending at column 50, the 21 characters of the question take columns 30 to 50, the
// right arrow stands at 28 and the left arrow at 52.
constexpr Extended questionStartBeforeTitleEnd = 20;
constexpr Extended rightArrowBeforeTitleEnd = 22;
constexpr Extended leftArrowAfterTitleEnd = 2;

} // namespace

ChartAnswer askNewChart(ProgramState& state, ScreenServices& screen)
{
    const Extended titleEnd = state.titleEndColumn;
    for (;;) {
        screen.moveCursor(questionRow, toInt16(titleEnd - questionStartBeforeTitleEnd));
        screen.printText("Chart NEW date (Y/N)?");
        // A key typed ahead skips this loop, so no arrows are drawn before it is read.
        while (!screen.keyWaiting()) {
            screen.moveCursor(questionRow, toInt16(titleEnd - rightArrowBeforeTitleEnd));
            screen.printText(std::string_view(&rightArrow, 1));
            screen.moveCursor(questionRow, toInt16(titleEnd + leftArrowAfterTitleEnd));
            screen.printText(std::string_view(&leftArrow, 1));
        }
        const std::string answer = screen.readKey();
        if (answer == "y" || answer == "Y") {
            return ChartAnswer::newChart;
        }
        if (answer == "n" || answer == "N") {
            return ChartAnswer::end;
        }
        // Shows when the loop prints again: the first other key after a chart gives colour 1.
        state.colourCounter = toInt16(state.colourCounter + 1);
        screen.setTextColour(state.colourCounter);
    }
}

} // namespace biorhythm
