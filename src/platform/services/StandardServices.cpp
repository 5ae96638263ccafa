/*
 * Directs the program's output, keys and file access, with graphicsSelected_ deciding where text
 * goes. Until setGraphicsMode runs, printing, clearing and key polling use the back end's
 * start-mode console; after it, they use screen_ and keys_, which the back end is handed together
 * whenever keys are wanted. Colours and drawing go to screen_ in either mode. endProgram closes
 * the file and gives the display back, and does so once.
 */
#include "platform/services/StandardServices.h"

#include "platform/services/LineEditor.h"
#include "runtime/NumberText.h"
#include "runtime/ProgramFailure.h"

namespace biorhythm {

StandardServices::StandardServices(DisplayBackEnd& backEnd, std::string commandLine, Clock clock)
    : backEnd_(backEnd), commandLine_(std::move(commandLine)), clock_(std::move(clock))
{
}

void StandardServices::setGraphicsMode()
{
    if (graphicsSelected_) {
        return;
    }
    // The flag changes only after the display has opened: if opening throws, output still goes to
    // the console.
    backEnd_.openGraphicsDisplay();
    graphicsSelected_ = true;
    screen_.clear();
    screen_.setTextColour(15);
}

void StandardServices::setTextColour(int colour)
{
    screen_.setTextColour(colour);
}

void StandardServices::setBackgroundColour(int colour)
{
    screen_.setBackgroundColour(colour);
}

void StandardServices::clearScreen()
{
    if (!graphicsSelected_) {
        backEnd_.startModeConsole().clear();
        return;
    }
    screen_.clear();
}

void StandardServices::moveCursor(int row, int column)
{
    // The emulated screen's cursor moves in both modes, whereas printText writes to just one of
    // the two.
    screen_.moveCursor(row, column);
    if (!graphicsSelected_) {
        backEnd_.startModeConsole().moveCursor(row, column);
    }
}

void StandardServices::printText(std::string_view text)
{
    if (!graphicsSelected_) {
        backEnd_.startModeConsole().print(text);
        return;
    }
    screen_.printText(text);
}

void StandardServices::printNumber(Extended value)
{
    // The blank keeps numbers printed one after another apart.
    printText(numberToText(value) + ' ');
}

void StandardServices::endLine()
{
    if (!graphicsSelected_) {
        backEnd_.startModeConsole().endLine();
        return;
    }
    screen_.endLine();
}

void StandardServices::drawLine(Extended x1, Extended y1, Extended x2, Extended y2, int colour, std::uint16_t style)
{
    screen_.drawLine(x1, y1, x2, y2, colour, style);
}

void StandardServices::drawLineTo(Extended x2, Extended y2, int colour, std::uint16_t style)
{
    screen_.drawLineTo(x2, y2, colour, style);
}

void StandardServices::drawBox(Extended x1, Extended y1, Extended x2, Extended y2)
{
    screen_.drawBox(x1, y1, x2, y2);
}

void StandardServices::plotPoint(Extended x, Extended y)
{
    screen_.plotPoint(x, y);
}

bool StandardServices::keyWaiting()
{
    if (!graphicsSelected_) {
        return backEnd_.startModeConsole().keyWaiting();
    }
    if (keys_.empty()) {
        // While the caller is still drawing its waiting picture (the question
        // and then its arrows), only look; wait, and so show the screen, once
        // nothing changes any more, so that the whole picture comes at once.
        const bool stillDrawing = screen_.changeCount() != changeCountAtLastLook_;
        // With a count of 5 at the last look and 7 now, this look waits 0 ms and stores 7; if the
        // next still finds 7, it may wait 50 ms.
        changeCountAtLastLook_ = screen_.changeCount();
        backEnd_.waitForKeys(screen_, keys_, stillDrawing ? std::chrono::milliseconds{0} : pollWait);
    }
    return !keys_.empty();
}

std::string StandardServices::readKey()
{
    // Looks once without waiting, so the queue may still be empty at the pop.
    if (keys_.empty()) {
        backEnd_.waitForKeys(screen_, keys_, std::chrono::milliseconds{0});
    }
    return keys_.pop();
}

std::string StandardServices::waitForKey()
{
    // The back end may return without a key, so it is asked again until one is queued.
    while (keys_.empty()) {
        backEnd_.waitForKeys(screen_, keys_, std::nullopt);
    }
    return keys_.pop();
}

std::string StandardServices::readLine()
{
    // The line is edited on screen_ in either mode, and typedLine_ is passed by address so that
    // typedLine() can follow it.
    return editLine(
        screen_, [this] { return waitForKey(); }, &typedLine_);
}

std::string StandardServices::todayText()
{
    return clock_.todayText();
}

std::string StandardServices::commandLineText()
{
    return commandLine_;
}

void StandardServices::openTextFile(std::string_view name)
{
    try {
        file_.open(name);
    } catch (const ProgramFailure& failure) {
        // Only a missing file leads to the fallback; other failures, and one from opening the
        // fallback itself, reach the caller.
        if (failure.code() != FailureCode::fileNotFound || fallbackFile_.empty()) {
            throw;
        }
        file_.open(fallbackFile_);
    }
}

std::string StandardServices::readTextLine()
{
    return file_.readLine();
}

void StandardServices::closeTextFile()
{
    file_.close();
}

void StandardServices::endProgram()
{
    if (ended_) {
        return;
    }
    // Set before the work, so a second call does nothing even if a step below throws.
    ended_ = true;
    file_.close();
    if (graphicsSelected_) {
        backEnd_.restoreStartDisplay();
        graphicsSelected_ = false;
    }
    backEnd_.startModeConsole().restore();
}

} // namespace biorhythm
