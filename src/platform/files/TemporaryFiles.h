#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// The new files the program writes before they take their names are
// hidden, in the folder of the name they will take (so that the rename
// never crosses file systems), and named .biorhythm-PID-XXXXXX.tmp after
// the process writing them, which holds a lock on its file while it
// writes. A run ended by what no handler sees (kill -9, a crash) leaves one
// behind; a later run removes it when it next writes in that folder.

// The name a new temporary file takes in `folder` ("" for the current one,
// else ending in a separator), its six X to be replaced by random letters.
std::string temporaryFileTemplate(const std::string& folder, std::uint64_t process);

// The number of the process that wrote the temporary file `name`, if it is
// one's name.
std::optional<std::uint64_t> temporaryFileWriter(std::string_view name);

// Removes the temporary files in `directory` whose writer is gone: its
// process no longer exists and nobody holds the file's lock (a process of
// another machine or another process namespace, whose number means
// nothing here, does). Only the user's own files are looked at. Anything
// that cannot be looked at is left as it is.
void removeAbandonedTemporaryFiles(const std::string& directory);

} // namespace biorhythm
