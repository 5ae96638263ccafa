#pragma once

#include "platform/files/FileKind.h"

#include <string>

namespace biorhythm {

// What the program asks of the names in the file system besides reading and
// writing files. Every path is UTF-8, whatever the system; each system turns
// it into its own form at the call.

// What is at a path, a link followed.
struct FileLookup {
    enum class Outcome { found, missing, failed };
    Outcome outcome = Outcome::missing;
    FileKind kind = FileKind::unknown;
    // The system's words for a failure.
    std::string reason;
};
FileLookup lookUpFile(const std::string& path);

// Whether `path` names a folder (a link to one counts).
bool isFolder(const std::string& path);

// Removes the file at `path`. Empty when it is gone (or was never there);
// else the system's words for the reason.
std::string removeFile(const std::string& path);

// Makes the folder `path` and any of its parents that are missing. Empty
// when it is there; else the system's words for the reason.
std::string makeFolders(const std::string& path);

// The current folder in full; "." when the system cannot say.
std::string currentFolder();

// The folder part of `path`, without its last separator ("" for a bare
// name), and the name after it; `name` in `folder`, with the system's
// separator between them.
std::string parentFolder(const std::string& path);
std::string lastName(const std::string& path);
std::string pathIn(const std::string& folder, const std::string& name);

// A path as a message shows it: escaped as any text the user gave
// (escapedText), but for the backslashes that separate Windows' folders,
// which stay as they were typed.
std::string shownPath(const std::string& path);

} // namespace biorhythm
