#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>
#include <termios.h>

namespace biorhythm {

// Interrupt (Ctrl+C), quit (Ctrl+\), terminate, hang-up, a file size limit
// reached while writing (ulimit -f), the two user signals and an alarm end
// the program at once, whatever it is doing: even inside a call to the
// display that never returns, as with an X server that stopped answering.
// A terminal the program changed is put back first and a file half written
// is removed, and the exit status is 128 + the signal number, as a shell
// reports a program a signal ended. A signal ignored when the program
// started (as under nohup) stays ignored; so does one ignored since. Taking
// them again changes nothing.
void takeFatalSignals();

// The terminal settings a fatal signal puts back, from now until
// forgetTerminalForSignals().
void keepTerminalForSignals(int descriptor, const termios& settings);
void forgetTerminalForSignals();

// The file a fatal signal removes, from now until forgetFileForSignals():
// one at a time, a new one taking the place of the last. A path longer
// than any the system opens is not kept.
void removeFileOnSignal(const std::string& path);
// Besides that file, a name taken with an empty file to reserve it (the
// file's device and inode number, as fstat gives them): a fatal signal
// removes the name only while it still holds that file, so that once the
// finished file has been renamed over it the name is left alone. It is
// forgotten with the file above, or by forgetReservedNameForSignals().
void removeReservedNameOnSignal(const std::string& path, dev_t device, ino_t inode);
void forgetReservedNameForSignals();
// Forgets both.
void forgetFileForSignals();

// The fatal signals wait while one lives, as around making a file and
// calling removeFileOnSignal, so that no signal comes in between.
class FatalSignalsHeld {
public:
    FatalSignalsHeld();
    ~FatalSignalsHeld();
    FatalSignalsHeld(const FatalSignalsHeld&) = delete;
    FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

} // namespace biorhythm
