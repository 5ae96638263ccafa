#include "platform/files/FileReplacement.h"
#include "platform/signals/FatalSignals.h"

#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <span>
#include <string>
#include <unistd.h>

// The signal to raise as a file is renamed into the name reserved for it,
// before or after the rename itself: the program's calls to rename come
// here, which is why this test has a program of its own.
namespace {
volatile std::sig_atomic_t signalAtRename = 0;
volatile std::sig_atomic_t signalAfterRename = 0;
} // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (signalAtRename != 0 && signalAfterRename == 0) {
        std::raise(signalAtRename);
    }
    const int result = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (signalAtRename != 0 && signalAfterRename != 0) {
        std::raise(signalAtRename);
    }
    return result;
}

namespace biorhythm {
namespace {

// A screenshot takes a free name by making an empty file under it, then
// renaming the picture over it. A signal in between removes the empty file
// with the picture's new file; one after the rename leaves the picture,
// whole, under its name.
TEST(ReservedNameDeathTest, ASignalAsAPictureTakesItsNameLeavesNoEmptyFile)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool afterRename : {false, true}) {
            SCOPED_TRACE(std::to_string(signalNumber) + (afterRename ? " after the rename" : " before the rename"));
            const ScratchDirectory directory;
            EXPECT_EXIT(
                {
                    takeFatalSignals();
                    FileReplacement replacement(FileReplacement::NewFileIn{directory.path().string()});
                    const std::string picture = "the picture";
                    replacement.write(std::span(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size()));
                    signalAfterRename = afterRename ? 1 : 0;
                    signalAtRename = signalNumber;
                    replacement.commitUnderFreeName(
                        [](int attempt) { return "shot-" + std::to_string(attempt) + ".png"; });
                    std::_Exit(0);
                },
                ::testing::ExitedWithCode(128 + signalNumber), "");
            if (afterRename) {
                EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"shot-1.png"});
                EXPECT_EQ(contentOf(directory / "shot-1.png"), "the picture");
            } else {
                EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{});
            }
        }
    }
}

} // namespace
} // namespace biorhythm
