#pragma once

#include <string>

namespace biorhythm {

// Makes a new temporary file (see TemporaryFiles.h) in `directory` ("" for
// the current one), locked and open for writing, and returns its
// descriptor, with its path in `path`; -1 with errno set when it cannot.
// Only the POSIX sources of this folder, and their tests, see it.
int makeTemporaryFile(const std::string& directory, std::string& path);

} // namespace biorhythm
