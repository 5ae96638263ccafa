#pragma once

namespace biorhythm {

// Makes the UTF-8 the program writes to standard output and standard error
// show right where they are a console. On Windows the console is told to
// read the program's bytes as UTF-8 (its code page), and its own code page
// is put back as the program ends, a fatal signal's ending too; a file or a
// pipe gets the UTF-8 bytes as they are. A console's streams are then
// fully buffered, so that each character reaches it whole: whatever is
// written there must be flushed (std::fflush) once a message is whole.
// Nothing on other systems, whose terminals read UTF-8 already.
void showUtf8OnConsole();

// For the window program, which Windows starts without a console of its
// own (no console window flashes up when it is started from a menu): takes
// the console of the program that started it, where there is one, and
// sends there standard output and standard error that were not redirected
// to a file or a pipe, so that --help, --version and the messages reach
// whoever typed the command. Without a console nothing changes and nothing
// fails; its input is taken too, where none was given, for the
// display-failure screen's key. Nothing on other systems.
void attachParentConsole();

} // namespace biorhythm
