#pragma once

#include "platform/files/FileKind.h"

#include <cstddef>
#include <string>

namespace biorhythm {

// What reading a file of a few lines (the window's settings, the desktop's
// user-dirs.dirs) gave.
struct SmallFile {
    enum class Outcome {
        read,
        // Nothing at the path.
        missing,
        // Something at the path that is not a regular file, `kind` what it
        // is: neither opened nor read.
        notARegularFile,
        // Larger than the reader was told to take.
        tooLarge,
        // It could not be read, for the reason in `reason`.
        failed,
    };
    Outcome outcome = Outcome::missing;
    // The whole file, when read.
    std::string text;
    FileKind kind = FileKind::unknown;
    // The system's words for a failure.
    std::string reason;
};

// The whole of the file at `path` (UTF-8, as every path here), at most `largestSize` bytes. Anything
// there but a regular file (a link is followed) is left alone: a FIFO
// would block the program until someone wrote to it, and a device hand it
// what another program meant for someone else. It is looked at before it
// is opened, so that no device is opened at all, and again once open, in
// case the name changed hands in between.
SmallFile readSmallFile(const std::string& path, std::size_t largestSize);

} // namespace biorhythm
