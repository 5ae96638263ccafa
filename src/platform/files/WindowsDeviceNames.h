#pragma once

#include "platform/files/FileKind.h"

#include <optional>
#include <string_view>

namespace biorhythm {

// What a path names on Windows when it is a device rather than a file, told
// from the name alone, so that nothing need be opened to know it: a named
// pipe (\\.\pipe\NAME, a FIFO in a message's words), another name of the
// device namespace (\\.\...), or a name Windows keeps for a device in every
// folder (NUL, CON, CONIN$, CONOUT$, PRN, AUX, COM1 to COM9, LPT1 to LPT9,
// any case, with or without an extension). Nothing for any other path.
// Built on every system, so that its rules are tested everywhere.
std::optional<FileKind> windowsDeviceKind(std::string_view path);

} // namespace biorhythm
