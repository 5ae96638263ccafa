/*
 * Opens held text as a file, closing the earlier one first, so that a missing text throws with no
 * file left open.
 */
#include "platform/web/RememberedFile.h"

#include "platform/files/ByteSource.h"
#include "runtime/ProgramFailure.h"

#include <memory>
#include <utility>

namespace biorhythm {

void RememberedFile::open(std::optional<std::string> contents)
{
    file_.close();
    if (!contents) {
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    file_.open(std::make_unique<HeldBytes>(std::move(*contents)));
}

} // namespace biorhythm
