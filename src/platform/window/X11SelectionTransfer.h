#pragma once

#include "platform/window/TextHandOver.h"

namespace biorhythm {

// Asks the owner of the X selection `selectionName` ("CLIPBOARD" or
// "PRIMARY") for its text, as UTF-8 or else as Latin-1, on a connection of
// its own to the display SDL uses, through a window of its own: the owner
// keeps the selection. Large texts come in pieces (INCR). The text goes to
// `handOver` as soon as it holds a paste's worth, and the pieces still sent
// after that are read to the end and dropped, so that the owner finishes
// the transfer and serves the next paste. Returns when the transfer is
// over: done, refused, the selection no longer the owner's (however long a
// silent owner holds it, the transfer waits), or `stopDescriptor`
// readable. The outcome is always given.
void transferX11Selection(const char* selectionName, int stopDescriptor, TextHandOver& handOver);

} // namespace biorhythm
