#include "platform/window/TerminalConsole.h"

#include "platform/text/CodePage437Text.h"

namespace biorhythm {

TerminalConsole::TerminalConsole(int inputDescriptor, int outputDescriptor)
    : terminal_(openTerminal(inputDescriptor, outputDescriptor)), outputIsTerminal_(terminal_->outputIsTerminal())
{
}

TerminalConsole::~TerminalConsole()
{
    restore();
}

// A file or a pipe has no screen to clear and no cursor to move: what is
// printed there goes as lines of text, each place moved to starting a new
// line unless one has just begun.
void TerminalConsole::clear()
{
    if (outputIsTerminal_) {
        terminal_->clear();
    } else {
        endStartedLine();
    }
}

void TerminalConsole::moveCursor(int row, int column)
{
    if (outputIsTerminal_) {
        terminal_->moveCursor(row, column);
    } else {
        endStartedLine();
    }
}

void TerminalConsole::print(std::string_view text)
{
    lineStarted_ = lineStarted_ || !text.empty();
    terminal_->write(utf8AsShown(text));
}

void TerminalConsole::endLine()
{
    // On a terminal the line ends back at its start whatever the terminal's
    // output settings.
    terminal_->write(outputIsTerminal_ ? "\r\n" : "\n");
    lineStarted_ = false;
}

void TerminalConsole::endStartedLine()
{
    if (lineStarted_) {
        endLine();
    }
}

bool TerminalConsole::keyWaiting()
{
    terminal_->flush();
    return terminal_->keyWaiting();
}

void TerminalConsole::restore()
{
    terminal_->flush();
    terminal_->restore();
}

} // namespace biorhythm
