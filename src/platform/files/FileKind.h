#pragma once

#include <string>

namespace biorhythm {

// What a file is, as far as writing or reading it goes: only a regular file
// is read, replaced or made; anything else is named in a message.
enum class FileKind {
    regular,
    directory,
    fifo,
    socket,
    characterDevice,
    blockDevice,
    symbolicLink,
    unknown,
};

// What a file is, in a message's words: "a FIFO".
inline std::string fileKindName(FileKind kind)
{
    switch (kind) {
    case FileKind::regular:
        return "a regular file";
    case FileKind::directory:
        return "a directory";
    case FileKind::fifo:
        return "a FIFO";
    case FileKind::socket:
        return "a socket";
    case FileKind::characterDevice:
        return "a character device";
    case FileKind::blockDevice:
        return "a block device";
    case FileKind::symbolicLink:
        return "a symbolic link";
    case FileKind::unknown:
        break;
    }
    return "an unknown kind of file";
}

} // namespace biorhythm
