/*
 * Checks where the window's settings file lies, that saved settings load back, and what happens
 * when the file is missing, unusable or no regular file. Neither loading nor saving is expected to
 * throw: loadSettings gives settings together with a message, saveSettings gives a message alone,
 * and an empty message means that all went well. Whenever a file cannot be used, the defaults come
 * back whole. The tests set up real files, FIFOs and sockets in a scratch folder and then look at
 * what was left there.
 */
#include "platform/window/SettingsFile.h"

#include "platform/files/BaseDirectories.h"

#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace biorhythm {
namespace {

// Replaces what the file held. The stream is a temporary, so the content is written out and the
// file closed before the function returns.
void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

TEST(SettingsPath, FollowsXdgConfigHomeElseTheHomeDirectory)
{
    struct Case {
        const char* configHome;
        const char* home;
        std::optional<std::string> expected;
    };
    // An empty home directory counts like one not set, and a usable XDG_CONFIG_HOME is enough
    // without any home directory.
    const Case cases[] = {
        {"/etc/xdg-user", "/home/ada", "/etc/xdg-user/biorhythm/settings"},
        {nullptr, "/home/ada", "/home/ada/.config/biorhythm/settings"},
        {"", "/home/ada", "/home/ada/.config/biorhythm/settings"},
        // A relative XDG_CONFIG_HOME is not to be used.
        {"config", "/home/ada", "/home/ada/.config/biorhythm/settings"},
        {"/cfg", nullptr, "/cfg/biorhythm/settings"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& testCase : cases) {
        // The names are swapped for "(unset)" because a null const char* must not be streamed.
        EXPECT_EQ(settingsPath(programConfigFolder(testCase.configHome, testCase.home)), testCase.expected)
            << (testCase.configHome ? testCase.configHome : "(unset)") << ", "
            << (testCase.home ? testCase.home : "(unset)");
    }
}

TEST(SettingsFile, SavedSettingsLoadBackAndTheirDirectoryIsMade)
{
    const ScratchDirectory scratch;
    const std::filesystem::path path = scratch / "config/biorhythm/settings";
    const WindowSettings settings{.scaling = ScalingMode::wholePixels, .fullScreen = true, .windowPlace = std::nullopt};
    // Two folder levels, config and biorhythm, are missing at this point, and saving has to make
    // both.
    EXPECT_EQ(saveSettings(path, settings), "");
    EXPECT_EQ(contentOf(path), formatWindowSettings(settings));
    EXPECT_EQ(namesIn(path.parent_path()), std::set<std::string>{"settings"}) << "nothing else left beside it";
    const LoadedSettings loaded = loadSettings(path);
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(loaded.settings, settings);

    // Saving again replaces the file whole.
    EXPECT_EQ(saveSettings(path, WindowSettings{}), "");
    // Loading gives the defaults only if nothing of the earlier settings, such as full-screen, is
    // left in the file.
    EXPECT_EQ(loadSettings(path).settings, WindowSettings{});
}

// A missing file is the normal state at a first start, so it must not be reported like a file that
// cannot be used.
TEST(SettingsFile, NoFileYetMeansTheDefaultsAndNoMessage)
{
    const ScratchDirectory scratch;
    const LoadedSettings loaded = loadSettings(scratch / "settings");
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(loaded.settings, WindowSettings{});
}

TEST(SettingsFile, AFileThatCannotBeUsedIsNamedAndTheDefaultsTaken)
{
    const ScratchDirectory scratch;
    const std::filesystem::path path = scratch / "settings";
    struct Case {
        const char* description;
        // A plain function pointer is enough, as the lambdas capture nothing and get the path as
        // an argument.
        void (*prepare)(const std::filesystem::path& path);
        std::string expectedEnd;
    };
    const Case cases[] = {
        {"not understood", [](const std::filesystem::path& at) { writeFile(at, "full-screen=yes\nscaling=round\n"); },
         ": line 2: scaling is \"round\", not sharp, whole-rows or whole-pixels; the default settings are used"},
        {"far too large", [](const std::filesystem::path& at) { writeFile(at, std::string(100 * 1024, '#')); },
         " is too large to be a settings file; the default settings are used"},
    };
    for (const Case& testCase : cases) {
        // Each case starts with the path free, whatever the one before put there.
        std::filesystem::remove_all(path);
        testCase.prepare(path);
        const LoadedSettings loaded = loadSettings(path);
        EXPECT_EQ(loaded.settings, WindowSettings{}) << testCase.description;
        EXPECT_TRUE(loaded.message.starts_with("biorhythm: ")) << loaded.message;
        EXPECT_NE(loaded.message.find(path.string()), std::string::npos) << loaded.message;
        EXPECT_TRUE(loaded.message.ends_with(testCase.expectedEnd)) << loaded.message;
    }
}

// What is in a FIFO, without waiting for more.
std::string waitingIn(int reader)
{
    std::string text;
    char buffer[256];
    ssize_t count = 0;
    // The descriptor must be non-blocking: with a writer still open, an empty FIFO then makes read
    // return -1 and ends the loop, where a blocking read would wait for good.
    while ((count = ::read(reader, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Anything at the path but a regular file is named, neither read nor
// written, and the settings are then not kept: opening a FIFO to write
// waits for a reader for good, and what another program sends through it
// is not the window's.
TEST(SettingsFile, AnythingButARegularFileIsNamedAndLeftAlone)
{
    const ScratchDirectory scratch;
    const std::filesystem::path path = scratch / "settings";
    const std::filesystem::path fifo = scratch / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader and a writer of the FIFO's own, with a line waiting: a
    // settings file opened by mistake would take it, or add to it, and
    // neither would block the test.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The reader has to be open first, since a non-blocking open for writing fails on a FIFO that
    // nobody reads.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    const std::string waiting = "full-screen=yes\n";
    ASSERT_EQ(::write(writer, waiting.data(), waiting.size()), static_cast<ssize_t>(waiting.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The zeros filled in here end the path copied below, because string::copy adds no terminator;
    // that is also why one byte is held back.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (scratch / "socket").string().copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the scratch folder.
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        const char* description;
        void (*prepare)(const std::filesystem::path& at, const std::filesystem::path& scratchPath);
        std::string kind;
    };
    // The FIFO is moved into place, not made anew, so the reader and writer opened above stay
    // attached to it. The link targets are relative and so resolve in the scratch folder, and the
    // message must name the kind of the target, not the link.
    const Case cases[] = {
        {"a FIFO", [](const auto& at, const auto& in) { std::filesystem::rename(in / "fifo", at); }, "a FIFO"},
        {"a link to a FIFO", [](const auto& at, const auto&) { std::filesystem::create_symlink("fifo", at); },
         "a FIFO"},
        {"a socket", [](const auto& at, const auto&) { std::filesystem::create_symlink("socket", at); }, "a socket"},
        {"a directory", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }, "a directory"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.description);
        // Moves the FIFO back before the path is cleared; otherwise it would be deleted and the
        // next case's link would lead nowhere. is_fifo follows links, hence the second test: a
        // link to the FIFO is simply removed, which leaves its target alone.
        if (std::filesystem::is_fifo(path) && !std::filesystem::is_symlink(path)) {
            std::filesystem::rename(path, fifo);
        }
        std::filesystem::remove_all(path);
        testCase.prepare(path, scratch.path());

        const LoadedSettings loaded = loadSettings(path);
        EXPECT_EQ(loaded.settings, WindowSettings{});
        EXPECT_EQ(loaded.message, "biorhythm: " + path.string() + " is " + testCase.kind
                                      + ", not a regular file; the default settings are used and none are kept");
        EXPECT_FALSE(loaded.keepable);
        // Saving has to refuse by itself, even if a caller takes no notice of keepable.
        EXPECT_EQ(saveSettings(path, WindowSettings{.scaling = ScalingMode::wholeRows, .fullScreen = true}),
                  "biorhythm: cannot keep the window's settings: cannot replace " + path.string() + ": it is "
                      + testCase.kind + ", not a regular file");
    }
    EXPECT_EQ(waitingIn(reader), waiting) << "the FIFO's line was read or added to";
    // "settings" is the directory made by the last case, still there after the refused save.
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"fifo", "socket", "settings"}));
    ::close(reader);
    ::close(writer);
    ::close(socket);
}

// A regular file stands where a folder is needed, so config/biorhythm cannot be made; that file
// must come through unchanged.
TEST(SettingsFile, SavingWhereNoDirectoryCanBeMadeSaysWhy)
{
    const ScratchDirectory scratch;
    writeFile(scratch / "config", "a file, not a directory");
    const std::string message = saveSettings(scratch / "config/biorhythm/settings", WindowSettings{});
    EXPECT_TRUE(message.starts_with("biorhythm: cannot keep the window's settings: cannot make ")) << message;
    EXPECT_NE(message.find((scratch / "config/biorhythm").string()), std::string::npos) << message;
    EXPECT_EQ(contentOf(scratch / "config"), "a file, not a directory");
}

} // namespace
} // namespace biorhythm
