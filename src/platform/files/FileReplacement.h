#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace biorhythm {

// A file written so that its path shows either what was there before or the
// whole new content, never a part of it: the content goes into a new file
// beside it (see TemporaryFiles.h), which replaces the old one only once it
// is complete. Anything else at the path (a device, a FIFO, a socket, or an
// open file reached through /proc, as /dev/stdout is) is written where it
// is, never replaced (see InPlaceFile.h). A link stays a link: the file it
// leads to is replaced, or made where a link that leads nowhere points, as
// a shell's ">" would; a loop of links is refused. Every failure throws
// std::runtime_error naming the path, and leaves no new file behind; nor
// does a fatal signal once the program took them (takeFatalSignals).
// Paths are UTF-8 on every system.
class FileReplacement {
public:
    // What becomes of a path that holds something other than a regular
    // file: written where it is, or refused with a reason that names what
    // it is, without opening it (so that a FIFO nobody reads cannot block).
    enum class OtherFiles { writtenInPlace, refused };
    explicit FileReplacement(const std::string& path, OtherFiles others = OtherFiles::writtenInPlace);
    // A new file in `directory` that takes a name only when it is
    // committed, with commitUnderFreeName.
    struct NewFileIn {
        std::string directory;
    };
    explicit FileReplacement(const NewFileIn& place);
    // Removes the new file unless commit() put it in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Writes all of `bytes`, straight to the file: the content is written
    // whole, so a buffer of its own would only copy it.
    void write(std::span<const std::uint8_t> bytes);
    // Closes the new file and puts it at the path.
    void commit();
    // Closes the new file and gives it the first of the names
    // nameFor(1), nameFor(2), ... that no file in its directory holds: it
    // never replaces a file. Returns the path it took.
    std::string commitUnderFreeName(const std::function<std::string(int attempt)>& nameFor);
    // The reason for a failure, worded for a message: "cannot write PATH: ".
    [[noreturn]] void fail(const std::string& reason) const;

    // The open file and what it will replace, as the system keeps them:
    // each system's source defines it.
    struct SystemFile;

private:
    // Whether a name could be taken for the new file, and why not.
    enum class NameTaking { taken, alreadyTaken };

    void finishWriting();
    // Gives the closed new file the name `candidate` if no file holds it.
    NameTaking takeFreeName(const std::string& candidate);
    // The folder the new file is in, ending in its separator.
    std::string newFileFolder() const;
    [[noreturn]] void throwOpenFailure(const std::string& reason) const;
    [[noreturn]] void refuse(const std::string& kind) const;

    std::string shownPath_;
    std::unique_ptr<SystemFile> file_;
};

} // namespace biorhythm
