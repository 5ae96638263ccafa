#include "platform/files/FileReplacement.h"

#include "platform/text/EscapedText.h"

#include <stdexcept>

namespace biorhythm {

void FileReplacement::throwOpenFailure(const std::string& reason) const
{
    throw std::runtime_error("cannot open " + shownPath_ + " for writing: " + reason);
}

void FileReplacement::refuse(const std::string& kind) const
{
    throw std::runtime_error("cannot replace " + shownPath_ + ": it is " + kind + ", not a regular file");
}

void FileReplacement::fail(const std::string& reason) const
{
    throw std::runtime_error("cannot write " + shownPath_ + ": " + reason);
}

std::string FileReplacement::commitUnderFreeName(const std::function<std::string(int attempt)>& nameFor)
{
    // Enough for a picture a second for a good while, and a bound on a
    // directory that refuses every name for some other reason.
    constexpr int attemptLimit = 10'000;
    finishWriting();
    const std::string folder = newFileFolder();
    for (int attempt = 1; attempt <= attemptLimit; ++attempt) {
        std::string candidate = folder + nameFor(attempt);
        if (takeFreeName(candidate) == NameTaking::taken) {
            return candidate;
        }
    }
    fail("every name up to " + escapedText(nameFor(attemptLimit)) + " is taken");
}

} // namespace biorhythm
