/*
 * Draws the text screens shown before and between charts and reads the typed dates, all through
 * the ScreenServices passed in. What has to last, namely the colour counter, the banner text and
 * the two dates as typed, lives in ProgramState. The new-date screen shares the banner and the
 * prompt rows with the entry screen, but shows the kept birth date and reads only the chart date.
 * Answers are stored as text and are not parsed here.
 */
#include "app/ProgramScreens.h"

#include "app/ProgramState.h"
#include "platform/services/ScreenServices.h"

#include <cstdint>

namespace biorhythm {

namespace {

constexpr int black = 0;
// The line that proves the graphics screen: two pixels in the top left
// corner.
constexpr Extended proofLineStart = 0;
constexpr Extended proofLineEnd = 1;

constexpr int messageRow = 5;
constexpr int messageColumn = 10;

constexpr int bannerFirstRow = 4;
constexpr int bannerRowCount = 3;
// The dotted rule under the banner, across the whole screen.
constexpr Extended ruleLeft = 1;
constexpr Extended ruleRight = 640;
constexpr Extended ruleRow = 95;
constexpr int ruleColour = 13;
// One bit of the sixteen is set, so as a repeating 16-pixel pattern it leaves one dot in every
// sixteen pixels, 40 across the screen.
constexpr std::uint16_t ruleStyle = 0x0800;

constexpr int birthDateRow = 12;
constexpr int chartDateRow = 16;
// The two screens start their prompts in columns of their own; the dates are
// typed, and the kept one shown, in one column of both.
constexpr int entryPromptColumn = 8;
constexpr int newDatePromptColumn = 10;
// Has to stay right of the longest prompt: chartDatePrompt is 46 characters and, started in column
// 10, ends in column 55.
constexpr int answerColumn = 60;

} // namespace

void checkDisplay(ScreenServices& screen)
{
    screen.setGraphicsMode();
    screen.drawLine(proofLineStart, proofLineStart, proofLineEnd, proofLineEnd, defaultDrawingColour, solidStyle);
    screen.setGraphicsMode();
    // Black on black stays in force after the clear, so whoever prints next must choose a text
    // colour first.
    screen.setTextColour(black);
    screen.setBackgroundColour(black);
    screen.clearScreen();
}

void showDisplayFailureScreen(ScreenServices& screen)
{
    screen.clearScreen();
    screen.moveCursor(messageRow, messageColumn);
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
    screen.moveCursor(bannerFirstRow, 1);
    for (int row = 1; row <= bannerRowCount; ++row) {
        // With the counter at 8 the rows get colours 9, 10 and 11. The counter itself is not
        // advanced, so a redraw gives the same colours.
        screen.setTextColour(state.colourCounter + row);
        screen.printText(state.bannerText);
        screen.endLine();
    }
    screen.drawLine(ruleLeft, ruleRow, ruleRight, ruleRow, ruleColour, ruleStyle);
}

// Sets no text colour of its own: the caller must have replaced the one drawBanner leaves behind.
void promptForBothDates(ProgramState& state, ScreenServices& screen)
{
    screen.moveCursor(birthDateRow, entryPromptColumn);
    screen.printText(birthDateExample);
    screen.endLine();
    // endLine has taken the cursor off the prompt's row, so it is put back for the answer.
    screen.moveCursor(birthDateRow, answerColumn);
    state.birthDate.sourceText = screen.readLine();
    screen.moveCursor(chartDateRow, entryPromptColumn);
    screen.printText(chartDatePrompt);
    screen.endLine();
    screen.moveCursor(chartDateRow, answerColumn);
    state.chartDate.sourceText = screen.readLine();
}

void showNewDateScreen(ProgramState& state, ScreenServices& screen)
{
    screen.clearScreen();
    // Must be set before drawBanner, which works out its row colours from it.
    state.colourCounter = bannerColourCounter;
    drawBanner(state, screen);
    screen.setTextColour(promptColour);
    screen.moveCursor(birthDateRow, newDatePromptColumn);
    screen.printText("BIRTHDATE");
    screen.endLine();
    screen.moveCursor(birthDateRow, answerColumn);
    screen.printText(state.birthDate.sourceText);
    screen.endLine();
    screen.moveCursor(chartDateRow, newDatePromptColumn);
    screen.printText(chartDatePrompt);
    screen.endLine();
    screen.moveCursor(chartDateRow, answerColumn);
    state.chartDate.sourceText = screen.readLine();
}

} // namespace biorhythm
