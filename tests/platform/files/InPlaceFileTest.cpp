#include "platform/files/FileReplacement.h"

#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void writeThrough(const std::string& path, const std::string& content,
                  FileReplacement::OtherFiles others = FileReplacement::OtherFiles::writtenInPlace)
{
    FileReplacement replacement(path, others);
    replacement.write(bytesOf(content));
    replacement.commit();
}

void writeAll(int descriptor, const std::string& text)
{
    ASSERT_EQ(::write(descriptor, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// What has arrived at the reading end, without waiting for more.
std::string waiting(int descriptor)
{
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    std::string text;
    char buffer[256];
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

struct Descriptors {
    std::vector<int> numbers;
    Descriptors() = default;
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;
    ~Descriptors()
    {
        for (const int number : numbers) {
            ::close(number);
        }
    }
    int keep(int number)
    {
        numbers.push_back(number);
        return number;
    }
};

// The names by which a program is handed one of its own open descriptors.
std::vector<std::pair<std::string, std::function<std::string(const fs::path&, int)>>> descriptorNames()
{
    return {
        {"/proc/self/fd/N", [](const fs::path&, int number) { return "/proc/self/fd/" + std::to_string(number); }},
        {"/dev/fd/N", [](const fs::path&, int number) { return "/dev/fd/" + std::to_string(number); }},
        {"/proc/thread-self/fd/N",
         [](const fs::path&, int number) { return "/proc/thread-self/fd/" + std::to_string(number); }},
        {"a link to /dev/fd/N",
         [](const fs::path& directory, int number) {
             fs::create_symlink("/dev/fd/" + std::to_string(number), directory / "out.png");
             return (directory / "out.png").string();
         }},
    };
}

// "{ echo header; biorhythm-shot --out /dev/stdout; echo footer; } > f":
// a file behind a descriptor is written where the descriptor stands, as
// "--out -" writes, and stays the same file; replacing it would lose what
// came before and after.
TEST(InPlaceFileTest, AFileBehindAnOpenDescriptorIsWrittenWhereItStands)
{
    for (const auto& [description, nameFor] : descriptorNames()) {
        for (const bool appending : {false, true}) {
            SCOPED_TRACE(std::string(description) + (appending ? ", opened to append" : ", opened to write"));
            const ScratchDirectory directory;
            const fs::path file = directory / "f";
            std::ofstream(file) << "header\n";
            Descriptors open;
            const int descriptor = open.keep(::open(file.c_str(), (appending ? O_APPEND : 0) | O_WRONLY));
            ASSERT_GE(descriptor, 0);
            ASSERT_EQ(::lseek(descriptor, 0, SEEK_END), 7);
            struct stat before {};
            ASSERT_EQ(::stat(file.c_str(), &before), 0);

            writeThrough(nameFor(directory.path(), descriptor), "picture\n");
            writeAll(descriptor, "footer\n");

            EXPECT_EQ(contentOf(file), "header\npicture\nfooter\n");
            struct stat after {};
            ASSERT_EQ(::stat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
            std::set<std::string> names = namesIn(directory.path());
            names.erase("out.png");
            EXPECT_EQ(names, std::set<std::string>{"f"});
        }
    }
}

// A pipe or a socket behind a descriptor gets the bytes, as the file does.
TEST(InPlaceFileTest, APipeOrASocketBehindAnOpenDescriptorGetsTheBytes)
{
    for (const auto& [description, nameFor] : descriptorNames()) {
        for (const bool socket : {false, true}) {
            SCOPED_TRACE(std::string(description) + (socket ? ", a socket" : ", a pipe"));
            const ScratchDirectory directory;
            Descriptors open;
            int ends[2] = {-1, -1};
            ASSERT_EQ(socket ? ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : ::pipe(ends), 0);
            open.keep(ends[0]);
            open.keep(ends[1]);
            writeThrough(nameFor(directory.path(), ends[1]), "picture");
            EXPECT_EQ(waiting(ends[0]), "picture");
        }
    }
}

// A descriptor that is closed, or open only to read, cannot be written to:
// the reason is the system's, and the file behind it stays as it was.
TEST(InPlaceFileTest, AClosedOrReadOnlyDescriptorIsRefused)
{
    const ScratchDirectory directory;
    const fs::path file = directory / "f";
    std::ofstream(file) << "kept";
    Descriptors open;
    const int readOnly = open.keep(::open(file.c_str(), O_RDONLY));
    ASSERT_GE(readOnly, 0);
    const int closed = ::dup(readOnly);
    ASSERT_GE(closed, 0);
    ::close(closed);
    for (const int number : {readOnly, closed}) {
        const std::string path = "/dev/fd/" + std::to_string(number);
        try {
            writeThrough(path, "picture");
            ADD_FAILURE() << path << " was written";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot open " + path + " for writing: Bad file descriptor");
        }
    }
    EXPECT_EQ(contentOf(file), "kept");
    EXPECT_EQ(namesIn(directory.path()), std::set<std::string>{"f"});
}

struct Listening {
    Descriptors open;
    int socket = -1;
    explicit Listening(const fs::path& path)
    {
        socket = open.keep(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(socket, 1) != 0) {
            throw std::runtime_error("cannot listen at " + path.string());
        }
    }
    // What the one connection made so far brought; empty with none.
    std::string received()
    {
        const int connection = ::accept(socket, nullptr, nullptr);
        if (connection < 0) {
            return {};
        }
        open.keep(connection);
        return waiting(connection);
    }
};

// A FIFO or a socket by name is written into, never replaced.
TEST(InPlaceFileTest, AFifoOrASocketByNameIsWrittenInto)
{
    const ScratchDirectory directory;
    const fs::path fifo = directory / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Descriptors open;
    const int reader = open.keep(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    writeThrough(fifo.string(), "into the FIFO");
    EXPECT_EQ(waiting(reader), "into the FIFO");
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path socket = directory / "socket";
    Listening listening(socket);
    writeThrough(socket.string(), "into the socket");
    EXPECT_EQ(listening.received(), "into the socket");
    EXPECT_TRUE(fs::is_socket(socket));
    EXPECT_EQ(namesIn(directory.path()), (std::set<std::string>{"fifo", "socket"}));
}

// Where only a regular file may be replaced (the window's settings),
// anything else at the path is refused without being opened, so that a
// FIFO nobody reads cannot block, and stays as it was.
TEST(InPlaceFileTest, WhereOnlyRegularFilesAreReplacedAnythingElseIsRefusedUnopened)
{
    const ScratchDirectory directory;
    const fs::path fifo = directory / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Descriptors open;
    // A reader, so that opening the FIFO by mistake would not block the
    // test but leave the bytes for it to find.
    const int fifoReader = open.keep(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    Listening listening(directory / "socket");
    fs::create_directory(directory / "folder");
    fs::create_symlink("fifo", directory / "link-to-fifo");
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    open.keep(pipeEnds[0]);
    open.keep(pipeEnds[1]);
    const std::string pipePath = "/dev/fd/" + std::to_string(pipeEnds[1]);
    struct Case {
        std::string path;
        std::string kind;
    };
    const std::vector<Case> cases{
        {fifo.string(), "a FIFO"},
        {(directory / "link-to-fifo").string(), "a FIFO"},
        {(directory / "socket").string(), "a socket"},
        {(directory / "folder").string(), "a directory"},
        {pipePath, "an open file's link in /proc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            writeThrough(c.path, "settings", FileReplacement::OtherFiles::refused);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "cannot replace " + c.path + ": it is " + c.kind + ", not a regular file");
        }
    }
    EXPECT_EQ(waiting(fifoReader), "");
    EXPECT_EQ(listening.received(), "");
    EXPECT_EQ(waiting(pipeEnds[0]), "");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(directory / "socket"));
    EXPECT_EQ(namesIn(directory.path()), (std::set<std::string>{"fifo", "socket", "folder", "link-to-fifo"}));

    // A regular file, or none, is replaced all the same.
    writeThrough((directory / "settings").string(), "first", FileReplacement::OtherFiles::refused);
    writeThrough((directory / "settings").string(), "second", FileReplacement::OtherFiles::refused);
    EXPECT_EQ(contentOf(directory / "settings"), "second");
}

} // namespace
} // namespace biorhythm
