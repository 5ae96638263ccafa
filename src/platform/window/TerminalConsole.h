#pragma once

#include "platform/services/StartModeConsole.h"

#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace biorhythm {

// The terminal the program was started from, standing in for the text
// display found at start: it shows what is printed there (as UTF-8) and
// notices a key press without taking it. Watching for keys needs the
// terminal out of line mode and without echo; it is changed only then, and
// put back by restore(), by the destructor, and by any signal that ends the
// program (takeFatalSignals). Only one console may have its terminal
// changed at a time. Output that is not a terminal gets no terminal
// controls: the text comes as plain lines.
class TerminalConsole final : public StartModeConsole {
public:
    explicit TerminalConsole(int inputDescriptor = STDIN_FILENO, int outputDescriptor = STDOUT_FILENO);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void clear() override;
    void moveCursor(int row, int column) override;
    void print(std::string_view text) override;
    void endLine() override;
    // Input that is not a terminal (a file, /dev/null) cannot wait for a key
    // press, so it counts as one at once.
    bool keyWaiting() override;
    void restore() override;

private:
    void flush();
    void enterKeyMode();
    void endStartedLine();

    int inputDescriptor_ = STDIN_FILENO;
    int outputDescriptor_ = STDOUT_FILENO;
    bool outputIsTerminal_ = false;
    // Whether text has been printed since the last line ended.
    bool lineStarted_ = false;
    std::string pendingOutput_;
    termios savedSettings_{};
    bool terminalChanged_ = false;
};

} // namespace biorhythm
