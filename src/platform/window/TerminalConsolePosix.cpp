#include "platform/window/TerminalConsole.h"

#include "platform/signals/FatalSignals.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace biorhythm {

namespace {

// How long one look for a key waits, so that the caller's loop sleeps
// instead of spinning.
constexpr int keyPollMilliseconds = 50;

// The settings a fatal signal puts back: only one console has its terminal
// changed at a time. Both are written before the put-back is registered.
termios settingsForSignals{};
volatile std::sig_atomic_t descriptorForSignals = -1;

void putBackTerminal()
{
    tcsetattr(descriptorForSignals, TCSANOW, &settingsForSignals);
}

class PosixTerminal final : public TerminalConsole::Terminal {
public:
    PosixTerminal(int inputDescriptor, int outputDescriptor)
        : inputDescriptor_(inputDescriptor), outputDescriptor_(outputDescriptor),
          outputIsTerminal_(isatty(outputDescriptor) != 0)
    {
    }
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;
    ~PosixTerminal() override = default;

    bool outputIsTerminal() const override { return outputIsTerminal_; }
    void clear() override { pendingOutput_ += "\x1b[2J\x1b[H"; }
    void moveCursor(int row, int column) override
    {
        pendingOutput_ += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
    }
    void write(std::string_view text) override { pendingOutput_ += text; }
    void flush() override;
    bool keyWaiting() override;
    void restore() override;

private:
    void enterKeyMode();

    int inputDescriptor_;
    int outputDescriptor_;
    bool outputIsTerminal_;
    std::string pendingOutput_;
    termios savedSettings_{};
    bool terminalChanged_ = false;
};

void PosixTerminal::flush()
{
    std::size_t written = 0;
    while (written < pendingOutput_.size()) {
        const ssize_t result =
            ::write(outputDescriptor_, pendingOutput_.data() + written, pendingOutput_.size() - written);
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

bool PosixTerminal::keyWaiting()
{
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

void PosixTerminal::restore()
{
    if (!terminalChanged_) {
        return;
    }
    tcsetattr(inputDescriptor_, TCSANOW, &savedSettings_);
    forgetPutBackForSignals(putBackTerminal);
    terminalChanged_ = false;
}

// Non-canonical mode hands over each key as it is pressed; no echo keeps it
// off the screen. Signals stay on, so Ctrl+C still ends the program.
void PosixTerminal::enterKeyMode()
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
    forgetPutBackForSignals(putBackTerminal);
    settingsForSignals = original;
    descriptorForSignals = inputDescriptor_;
    putBackOnSignal(putBackTerminal);

    termios keyMode = original;
    keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    if (tcsetattr(inputDescriptor_, TCSANOW, &keyMode) != 0) {
        forgetPutBackForSignals(putBackTerminal);
        return;
    }
    terminalChanged_ = true;
}

} // namespace

std::unique_ptr<TerminalConsole::Terminal> TerminalConsole::openTerminal(int inputDescriptor, int outputDescriptor)
{
    return std::make_unique<PosixTerminal>(inputDescriptor, outputDescriptor);
}

} // namespace biorhythm
