#include "app/ChartQuestion.h"

#include "app/ProgramState.h"
#include "platform/ScreenServices.h"
#include "runtime/NumberRules.h"

namespace biorhythm {

namespace {

constexpr char rightArrow = 26;
constexpr char leftArrow = 27;

} // namespace

ChartAnswer askNewChart(ProgramState& state, ScreenServices& screen)
{
    const Extended titleEnd = state.titleEndColumn;
    for (;;) {
        screen.moveCursor(4, toInt16(titleEnd - 20));
        screen.printText("Chart NEW date (Y/N)?");
        while (!screen.keyWaiting()) {
            screen.moveCursor(4, toInt16(titleEnd - 22));
            screen.printText(std::string_view(&rightArrow, 1));
            screen.moveCursor(4, toInt16(titleEnd + 2));
            screen.printText(std::string_view(&leftArrow, 1));
        }
        const std::string answer = screen.readKey();
        if (answer == "y" || answer == "Y") {
            return ChartAnswer::newChart;
        }
        if (answer == "n" || answer == "N") {
            return ChartAnswer::end;
        }
        state.colourCounter = toInt16(state.colourCounter + 1);
        screen.setTextColour(state.colourCounter);
    }
}

} // namespace biorhythm
