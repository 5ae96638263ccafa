#include "app/ProgramScreens.h"

#include "app/ProgramState.h"
#include "platform/ScreenServices.h"

namespace biorhythm {

void checkDisplay(ScreenServices& screen)
{
    screen.setGraphicsMode();
    screen.drawLine(0, 0, 1, 1, defaultDrawingColour, solidStyle);
    screen.setGraphicsMode();
    screen.setTextColour(0);
    screen.setBackgroundColour(0);
    screen.clearScreen();
}

void showDisplayFailureScreen(ScreenServices& screen)
{
    screen.clearScreen();
    screen.moveCursor(5, 10);
    screen.printText("This program requires an EGA graphics card with 256k to run.");
    screen.endLine();
    screen.endLine();
    screen.endLine();
    screen.printText("Press any key to continue....");
    screen.endLine();
    while (!screen.keyWaiting()) {
    }
}

void drawBanner(const ProgramState& state, ScreenServices& screen)
{
    screen.moveCursor(4, 1);
    for (int row = 1; row <= 3; ++row) {
        screen.setTextColour(state.colourCounter + row);
        screen.printText(state.bannerText);
        screen.endLine();
    }
    screen.drawLine(1, 95, 640, 95, 13, 0x0800);
}

void promptForBothDates(ProgramState& state, ScreenServices& screen)
{
    screen.moveCursor(12, 8);
    screen.printText(birthDateExample);
    screen.endLine();
    screen.moveCursor(12, 60);
    state.birthDate.sourceText = screen.readLine();
    screen.moveCursor(16, 8);
    screen.printText(chartDatePrompt);
    screen.endLine();
    screen.moveCursor(16, 60);
    state.chartDate.sourceText = screen.readLine();
}

void showNewDateScreen(ProgramState& state, ScreenServices& screen)
{
    screen.clearScreen();
    state.colourCounter = 8;
    drawBanner(state, screen);
    screen.setTextColour(14);
    screen.moveCursor(12, 10);
    screen.printText("BIRTHDATE");
    screen.endLine();
    screen.moveCursor(12, 60);
    screen.printText(state.birthDate.sourceText);
    screen.endLine();
    screen.moveCursor(16, 10);
    screen.printText(chartDatePrompt);
    screen.endLine();
    screen.moveCursor(16, 60);
    state.chartDate.sourceText = screen.readLine();
}

} // namespace biorhythm
