#pragma once

#include <string>

namespace biorhythm {

// The new files the program writes before they take their names are
// hidden, in the folder of the name they will take (so that the rename
// never crosses file systems), and named .biorhythm-PID-XXXXXX.tmp after
// the process writing them, which holds a lock on its file while it
// writes. A run ended by what no handler sees (kill -9, a crash) leaves one
// behind; a later run removes it when it next writes in that folder.

// Makes a new temporary file in `directory` ("" for the current one),
// locked and open for writing, and returns its descriptor, with its path
// in `path`; -1 with errno set when it cannot.
int makeTemporaryFile(const std::string& directory, std::string& path);

// Removes the temporary files in `directory` whose writer is gone: its
// process no longer exists and nobody holds the file's lock (a process of
// another machine or another process namespace, whose number means
// nothing here, does). Only the user's own files are looked at. Anything
// that cannot be looked at is left as it is.
void removeAbandonedTemporaryFiles(const std::string& directory);

} // namespace biorhythm
