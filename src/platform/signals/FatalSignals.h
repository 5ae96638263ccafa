#pragma once

#include "platform/signals/FileIdentity.h"

#include <string>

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
//
// On Windows the console's events stand for the signals: Ctrl+C ends the
// program with 130 (as SIGINT), Ctrl+Break with 131 (as SIGQUIT, the
// other key that ends a program from its terminal), and the console's
// closing, the user's logging off and the system's shutting down with 129
// (as SIGHUP). They are handled on a thread of their own, which waits for
// a FatalSignalsHeld to end before it removes anything.
void takeFatalSignals();

// What puts back a terminal or console the program changed, called by a
// fatal signal before the program ends, from now until it is forgotten: a
// few at a time (the terminal's mode, the console's code page), each
// registered once. It runs inside a signal handler on POSIX systems, so it
// may make only the calls that are safe there (tcsetattr is).
using PutBackForSignals = void (*)();
void putBackOnSignal(PutBackForSignals putBack);
void forgetPutBackForSignals(PutBackForSignals putBack);

// The file a fatal signal removes, from now until forgetFileForSignals():
// one at a time, a new one taking the place of the last. A path longer
// than any the system opens is not kept. On Windows a file the program
// holds open can be removed only where it was opened to share deleting
// (FILE_SHARE_DELETE); it goes once the ending process lets go of it.
void removeFileOnSignal(const std::string& path);
// Besides that file, a name taken with an empty file to reserve it (the
// identity of that file): a fatal signal removes the name only while it
// still holds that file, so that once the finished file has been renamed
// over it the name is left alone. It is forgotten with the file above, or
// by forgetReservedNameForSignals().
void removeReservedNameOnSignal(const std::string& path, FileIdentity identity);
void forgetReservedNameForSignals();
// Forgets both.
void forgetFileForSignals();

// The fatal signals wait while one lives, as around making a file and
// calling removeFileOnSignal, so that no signal comes in between. They may
// be nested on one thread; the signals wait until the outermost ends.
class FatalSignalsHeld {
public:
    FatalSignalsHeld();
    ~FatalSignalsHeld();
    FatalSignalsHeld(const FatalSignalsHeld&) = delete;
    FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;
};

} // namespace biorhythm
