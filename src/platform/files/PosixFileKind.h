#pragma once

#include "platform/files/FileKind.h"

#include <sys/stat.h>

namespace biorhythm {

// The kind of file a mode from stat gives. Only the POSIX sources of this
// folder see it.
inline FileKind fileKindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return FileKind::regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::directory;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::fifo;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::socket;
    }
    if (S_ISCHR(mode)) {
        return FileKind::characterDevice;
    }
    if (S_ISBLK(mode)) {
        return FileKind::blockDevice;
    }
    return S_ISLNK(mode) ? FileKind::symbolicLink : FileKind::unknown;
}

} // namespace biorhythm
