#pragma once

#include "platform/services/StartModeConsole.h"

#include <memory>
#include <string>
#include <string_view>

namespace biorhythm {

// The terminal the program was started from, standing in for the text
// display found at start: it shows what is printed there (as UTF-8) and
// notices a key press without taking it. Watching for keys needs the
// terminal out of line mode and without echo; it is changed only then, and
// put back by restore(), by the destructor, and by any signal that ends the
// program (takeFatalSignals). Only one console may have its terminal
// changed at a time. Output that is not a terminal gets no terminal
// controls: the text comes as plain lines. On Windows the terminal is the
// console, and its text goes to it as UTF-16 whatever its code page.
class TerminalConsole final : public StartModeConsole {
public:
    // The C library's numbers for standard input and output, the same on
    // every system.
    static constexpr int standardInput = 0;
    static constexpr int standardOutput = 1;

    explicit TerminalConsole(int inputDescriptor = standardInput, int outputDescriptor = standardOutput);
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

    // The system's side of the terminal (TerminalConsolePosix.cpp,
    // TerminalConsoleWindows.cpp). Text written is kept until flush().
    class Terminal {
    public:
        virtual ~Terminal() = default;
        virtual bool outputIsTerminal() const = 0;
        // Only called where the output is a terminal.
        virtual void clear() = 0;
        virtual void moveCursor(int row, int column) = 0;
        // UTF-8.
        virtual void write(std::string_view text) = 0;
        virtual void flush() = 0;
        // Waits a little for a key press, changing the terminal's mode the
        // first time; true at once where the input is no terminal.
        virtual bool keyWaiting() = 0;
        // Gives the terminal back its mode, where it was changed.
        virtual void restore() = 0;
    };

private:
    static std::unique_ptr<Terminal> openTerminal(int inputDescriptor, int outputDescriptor);
    void endStartedLine();

    std::unique_ptr<Terminal> terminal_;
    bool outputIsTerminal_ = false;
    // Whether text has been printed since the last line ended.
    bool lineStarted_ = false;
};

} // namespace biorhythm
