#pragma once

#include <cstdint>

namespace biorhythm {

// Which file a name holds, whatever it is called: on POSIX systems the
// device and inode numbers fstat gives, on Windows the volume's serial
// number and the file's index GetFileInformationByHandle gives. Two names
// hold the same file when both numbers are equal.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

} // namespace biorhythm
