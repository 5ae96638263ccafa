#pragma once

#include "platform/files/FileKind.h"

#include <optional>
#include <string>

namespace biorhythm {

// What is written where it is rather than replaced by a new file, on a
// POSIX system (only this folder's POSIX sources use it): a device, a
// FIFO, a socket, and an open file reached through /proc, as /dev/stdout,
// /dev/fd/N and /proc/self/fd/N are. Replacing the file such a link leads
// to would throw away what is already in it, and what the program's caller
// writes after it.

// The link of /proc that `path` names, itself or through links.
struct DescriptorPath {
    std::string link;
    // The descriptor's number when it is one of this process's own.
    std::optional<int> ownDescriptor;
};
std::optional<DescriptorPath> descriptorPathBehind(const std::string& path);

// A descriptor to write to what `found` names: a copy of the process's own
// descriptor, which writes where that one does (after what went before, or
// at the end of a file opened to append), or another process's opened
// anew, to append. -1 with errno set when it cannot.
int openDescriptorPath(const DescriptorPath& found);

// A descriptor to write to the device, FIFO or socket at `path`, whose
// kind is `kind`: a socket is connected to, anything else opened, as a
// shell's ">" would. -1 with errno set when it cannot.
int openInPlace(const std::string& path, FileKind kind);

} // namespace biorhythm
