#include "platform/files/TextFile.h"

#include "platform/files/FileBytes.h"
#include "runtime/ProgramFailure.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

void TextFile::open(std::string_view name)
{
    close();
    const std::string path(name);
    // Opening without blocking and checking the opened file itself, so that a
    // FIFO, a device or a directory under that name is refused, not read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        ::close(descriptor);
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    open(std::make_unique<FileBytes>(file));
}

} // namespace biorhythm
