#include "platform/window/TerminalConsole.h"

#include "platform/signals/FatalSignals.h"
#include "platform/text/CodePage437Text.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <termios.h>

namespace biorhythm {

namespace {

// How long one look for a key waits, so that the caller's loop sleeps
// instead of spinning.
constexpr int keyPollMilliseconds = 50;

} // namespace

TerminalConsole::TerminalConsole(int inputDescriptor, int outputDescriptor)
    : inputDescriptor_(inputDescriptor), outputDescriptor_(outputDescriptor),
      outputIsTerminal_(isatty(outputDescriptor) != 0)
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
        pendingOutput_ += "\x1b[2J\x1b[H";
    } else {
        endStartedLine();
    }
}

void TerminalConsole::moveCursor(int row, int column)
{
    if (outputIsTerminal_) {
        pendingOutput_ += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
    } else {
        endStartedLine();
    }
}

void TerminalConsole::print(std::string_view text)
{
    lineStarted_ = lineStarted_ || !text.empty();
    pendingOutput_ += utf8AsShown(text);
}

void TerminalConsole::endLine()
{
    // On a terminal the line ends back at its start whatever the terminal's
    // output settings.
    pendingOutput_ += outputIsTerminal_ ? "\r\n" : "\n";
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
    flush();
    if (isatty(inputDescriptor_) == 0) {
        return true;
    }
    enterKeyMode();
    pollfd input{.fd = inputDescriptor_, .events = POLLIN, .revents = 0};
    if (poll(&input, 1, keyPollMilliseconds) <= 0) {
        return false;
    }
    // A terminal that hung up will never bring a key; waiting on would never end.
    return (input.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void TerminalConsole::restore()
{
    flush();
    if (!terminalChanged_) {
        return;
    }
    tcsetattr(inputDescriptor_, TCSANOW, &savedSettings_);
    forgetTerminalForSignals();
    terminalChanged_ = false;
}

void TerminalConsole::flush()
{
    std::size_t written = 0;
    while (written < pendingOutput_.size()) {
        const ssize_t result =
            write(outputDescriptor_, pendingOutput_.data() + written, pendingOutput_.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    pendingOutput_.clear();
}

// Non-canonical mode hands over each key as it is pressed; no echo keeps it
// off the screen. Signals stay on, so Ctrl+C still ends the program.
void TerminalConsole::enterKeyMode()
{
    if (terminalChanged_) {
        return;
    }
    termios original{};
    if (tcgetattr(inputDescriptor_, &original) != 0) {
        return;
    }
    savedSettings_ = original;
    takeFatalSignals();
    keepTerminalForSignals(inputDescriptor_, original);

    termios keyMode = original;
    keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    if (tcsetattr(inputDescriptor_, TCSANOW, &keyMode) != 0) {
        forgetTerminalForSignals();
        return;
    }
    terminalChanged_ = true;
}

} // namespace biorhythm
