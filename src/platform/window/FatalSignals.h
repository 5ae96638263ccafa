#pragma once

#include <termios.h>

namespace biorhythm {

// Interrupt (Ctrl+C), quit (Ctrl+\), terminate and hang-up end the program
// at once, whatever it is doing: even inside a call to the display that
// never returns, as with an X server that stopped answering. A terminal the
// program changed is put back first, and the exit status is 128 + the signal
// number, as a shell reports a program a signal ended. A signal ignored when
// the program started (as under nohup) stays ignored; so does one ignored
// since. Taking them again changes nothing.
void takeFatalSignals();

// The terminal settings a fatal signal puts back, from now until
// forgetTerminalForSignals().
void keepTerminalForSignals(int descriptor, const termios& settings);
void forgetTerminalForSignals();

} // namespace biorhythm
