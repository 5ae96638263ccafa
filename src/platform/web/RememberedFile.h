#pragma once

#include "platform/files/TextFile.h"

#include <optional>
#include <string>

namespace biorhythm {

// The program's one text file when it lives in the page's storage, not on a
// disk: its bytes read by TextFile, so that its lines are those of a file of
// the same bytes.
class RememberedFile {
public:
    // fileNotFound when there is no text.
    void open(std::optional<std::string> contents);
    // readPastEnd at the end of the text when no character was read.
    std::string readLine() { return file_.readLine(); }
    void close() noexcept { file_.close(); }

private:
    TextFile file_;
};

} // namespace biorhythm
