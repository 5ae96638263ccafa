/*
 * Checks how the path of a user's folder is read out of user-dirs settings. The first table passes
 * text, a variable's name and a home folder straight to userDirectory, so nothing on disk matters.
 * The second lays out real configuration folders in a scratch directory and leaves it to
 * namedUserDirectory to find and read the file. Both expect an optional path, which is empty where
 * no usable folder is named.
 */
#include "platform/files/UserDirectories.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

// The lines xdg-user-dirs-update writes, and what a hand-edited file may
// hold besides.
TEST(UserDirectories, UserDirsGivesThePicturesFolderAsXdgUserDirsWritesIt)
{
    // A null home stands for HOME being unset. The description is printed on failure, since the
    // cases share one expectation.
    struct Case {
        const char* description;
        std::string text;
        const char* home;
        std::optional<fs::path> expected;
    };
    // The last usable line wins: One then Two gives /h/Two, but /srv/p followed by the relative
    // "rel" stays /srv/p. In the escapes, \$d gives a literal $d, while an unescaped $HOME at the
    // start is replaced.
    const std::vector<Case> cases{
        {"as written, among the others",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
         "/home/ana", fs::path("/home/ana/Bilder")},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/home/ana", fs::path("/srv/photos")},
        {"$HOME alone (the folder turned off)", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ana", fs::path("/home/ana")},
        {"blanks around the name and the sign", "  XDG_PICTURES_DIR =\t\"$HOME/P\"", "/h", fs::path("/h/P")},
        {"escaped quote, backslash and dollar", R"(XDG_PICTURES_DIR="$HOME/a \"b\" \\c \$d")", "/h",
         fs::path(R"(/h/a "b" \c $d)")},
        {"a space and UTF-8 kept", "XDG_PICTURES_DIR=\"$HOME/Mes Images \xC3\xA9t\xC3\xA9\"\n", "/h",
         fs::path("/h/Mes Images \xC3\xA9t\xC3\xA9")},
        {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"$HOME/Two\"\n", "/h",
         fs::path("/h/Two")},
        {"no line for pictures", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/h", std::nullopt},
        {"a longer name", "XDG_PICTURES_DIRS=\"$HOME/P\"\n", "/h", std::nullopt},
        {"commented out", "# XDG_PICTURES_DIR=\"$HOME/P\"\n", "/h", std::nullopt},
        {"a relative folder", "XDG_PICTURES_DIR=\"Pictures\"\n", "/h", std::nullopt},
        {"another variable", "XDG_PICTURES_DIR=\"$HOMEPAGE/P\"\n", "/h", std::nullopt},
        {"no quotes", "XDG_PICTURES_DIR=$HOME/P\n", "/h", std::nullopt},
        {"no closing quote", "XDG_PICTURES_DIR=\"$HOME/P\n", "/h", std::nullopt},
        {"$HOME with HOME unset", "XDG_PICTURES_DIR=\"$HOME/P\"\n", nullptr, std::nullopt},
        {"an absolute folder with HOME unset", "XDG_PICTURES_DIR=\"/srv/p\"\n", nullptr, fs::path("/srv/p")},
        {"a bad line leaves the earlier one", "XDG_PICTURES_DIR=\"/srv/p\"\nXDG_PICTURES_DIR=\"rel\"\n", "/h",
         fs::path("/srv/p")},
        {"empty", "", "/h", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userDirectory(c.text, "PICTURES", c.home), c.expected) << c.description;
    }
}

// The file is found in the configuration folder, and only a regular file
// is read: a FIFO there, with no writer, would keep the window waiting at
// its screenshot key for good.
TEST(UserDirectories, TheFileIsReadFromTheConfigurationFolderWhenItIsARegularFile)
{
    const ScratchDirectory scratch;
    fs::create_directories(scratch / "home/.config");
    fs::create_directories(scratch / "config");
    fs::create_directories(scratch / "fifo-config");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(scratch / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::ofstream(scratch / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    // Asserted, because without the FIFO its case would still pass: a missing file gives nullopt
    // too.
    ASSERT_EQ(::mkfifo((scratch / "fifo-config/user-dirs.dirs").c_str(), 0600), 0);
    // These strings are named because the cases keep only their c_str() pointers, which must stay
    // valid until the loop has run.
    const std::string home = (scratch / "home").string();
    const std::string config = (scratch / "config").string();
    const std::string fifoConfig = (scratch / "fifo-config").string();
    const std::string missingConfig = (scratch / "missing").string();
    struct Case {
        const char* description;
        const char* xdgConfigHome;
        const char* home;
        std::optional<fs::path> expected;
    };
    // The home folder holds a usable file in the rows for a missing file and a FIFO, so their
    // nullopt also shows that a set XDG_CONFIG_HOME is not passed over for ~/.config.
    const std::vector<Case> cases{
        {"in ~/.config", nullptr, home.c_str(), scratch / "home/Bilder"},
        {"in XDG_CONFIG_HOME", config.c_str(), home.c_str(), fs::path("/srv/photos")},
        {"no file there", missingConfig.c_str(), home.c_str(), std::nullopt},
        {"a FIFO there", fifoConfig.c_str(), home.c_str(), std::nullopt},
        {"no configuration folder", nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namedUserDirectory("PICTURES", c.xdgConfigHome, c.home), c.expected) << c.description;
    }
}

} // namespace
} // namespace biorhythm
