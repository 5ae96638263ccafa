#include "platform/files/TextFile.h"

#include "platform/files/SmallFile.h"
#include "runtime/ProgramFailure.h"

namespace biorhythm {

namespace {

// Far more than any "bio" file holds: its lines are dates and names.
constexpr std::size_t largestTextFile = std::size_t{16} * 1024 * 1024;

} // namespace

// Read whole, by the small files' rules: a regular disk file only, a device
// or a named pipe left unopened.
void TextFile::open(std::string_view name)
{
    close();
    SmallFile file = readSmallFile(std::string(name), largestTextFile);
    if (file.outcome != SmallFile::Outcome::read) {
        throw ProgramFailure(FailureCode::fileNotFound);
    }
    open(std::make_unique<HeldBytes>(std::move(file.text)));
}

} // namespace biorhythm
