#pragma once

#include <string>
#include <sys/stat.h>

namespace biorhythm {

// What a file that is not a regular one is, in a message's words: "a FIFO".
inline std::string fileKindName(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return S_ISREG(mode) ? "a regular file" : "an unknown kind of file";
}

} // namespace biorhythm
