/*
 * Checks how readSmallFile reports what it finds at a path: text read whole, a file over the
 * limit, a missing one, a failure with its reason, or something that is not a regular file. The
 * second test keeps both ends of a FIFO open itself, so it can tell afterwards whether the reader
 * touched the waiting line.
 */
#include "platform/files/SmallFile.h"

#include "platform/files/SystemError.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

TEST(SmallFile, ReadsAWholeFileUpToTheLargestSizeAndNoMore)
{
    const ScratchDirectory scratch;
    // Across the reader's own 4096-byte reads, and at the bound itself.
    const std::string text = std::string(5000, 'x') + std::string("\n\0\r\xff", 4) + "end";
    // The text is 5000 + 4 + 3 = 5007 bytes. The limit is inclusive: 5007 reads it all, 5006 gives
    // tooLarge.
    writeFile(scratch / "file", text);
    const SmallFile whole = readSmallFile(scratch / "file", text.size());
    EXPECT_EQ(whole.outcome, SmallFile::Outcome::read);
    EXPECT_EQ(whole.text, text);
    EXPECT_EQ(readSmallFile(scratch / "file", text.size() - 1).outcome, SmallFile::Outcome::tooLarge);

    writeFile(scratch / "empty", "");
    const SmallFile empty = readSmallFile(scratch / "empty", 10);
    EXPECT_EQ(empty.outcome, SmallFile::Outcome::read);
    EXPECT_EQ(empty.text, "");

    EXPECT_EQ(readSmallFile(scratch / "missing", 10).outcome, SmallFile::Outcome::missing);
    // A path that goes through a regular file fails with ENOTDIR, which is reported as failed with
    // the system's reason, not as missing.
    const SmallFile underAFile = readSmallFile(scratch / "file/inside", 10);
    EXPECT_EQ(underAFile.outcome, SmallFile::Outcome::failed);
    EXPECT_EQ(underAFile.reason, systemError(ENOTDIR));
}

// A FIFO with a line waiting and a writer of the test's own: read by
// mistake it would give the line up, opened without care it would block
// once the line was gone.
TEST(SmallFile, LeavesAnythingButARegularFileUnopened)
{
    const ScratchDirectory scratch;
    const std::filesystem::path fifo = scratch / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end must come first: opening a FIFO with O_WRONLY and O_NONBLOCK fails while
    // nobody has it open to read.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "line\n", 5), 5);
    // The target is relative to the link's own folder, so it names the FIFO beside it. The link is
    // reported as the kind it leads to.
    std::filesystem::create_symlink("fifo", scratch / "link");
    std::filesystem::create_directory(scratch / "directory");

    for (const char* name : {"fifo", "link"}) {
        const SmallFile found = readSmallFile(scratch / name, 100);
        EXPECT_EQ(found.outcome, SmallFile::Outcome::notARegularFile) << name;
        EXPECT_EQ(found.kind, FileKind::fifo) << name;
    }
    const SmallFile directory = readSmallFile(scratch / "directory", 100);
    EXPECT_EQ(directory.outcome, SmallFile::Outcome::notARegularFile);
    EXPECT_EQ(directory.kind, FileKind::directory);

    char waiting[16] = {};
    // All 5 bytes of "line\n" are still there, so neither the call by name nor the one through the
    // link consumed them.
    EXPECT_EQ(::read(reader, waiting, sizeof waiting), 5) << "the FIFO's line was taken";
    ::close(reader);
    ::close(writer);
}

} // namespace
} // namespace biorhythm
