/*
 * Checks which folder screenshotDirectory picks for given environment values. One scratch tree is
 * built first, with folders, user-dirs.dirs files, a plain file and a FIFO; a table of cases then
 * pairs three optional values with the folder expected. The test writes nothing more once the tree
 * stands, so the cases share it and their order does not matter.
 */
#include "platform/files/PicturesFolder.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

TEST(PicturesFolder, TheScreenshotDirectoryIsTheFirstOfPicturesDirectoryUserDirsHomePicturesHomeAndHere)
{
    const ScratchDirectory scratch;
    const fs::path chosen = scratch / "chosen";
    const fs::path home = scratch / "home";
    const fs::path bareHome = scratch / "bare-home";
    const fs::path config = scratch / "config";
    const fs::path configHome = scratch / "config-home";
    fs::create_directories(chosen);
    // Pictures and Bilder both exist in this home, so a result of Bilder shows that user-dirs.dirs
    // was followed, and Pictures that it was not.
    fs::create_directories(home / "Pictures");
    fs::create_directories(home / "Bilder");
    fs::create_directories(home / ".config");
    fs::create_directories(bareHome);
    fs::create_directories(config);
    fs::create_directories(configHome / "Fotos");
    std::ofstream(scratch / "a-file") << "x";
    // ~/.config names ~/Bilder; the other configuration folder names a
    // folder of its own home, and one that is missing.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // An absolute path without $HOME, so the same file also serves the case where no home is
    // given.
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (configHome / "Fotos").string() << "\"\n";
    // The file lies in bare-home itself, not in its .config: it is found when bare-home is passed
    // as configHome, but not when it is passed as home.
    std::ofstream(bareHome / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Missing\"\n";
    // A FIFO no one writes to, which must not keep the screenshot waiting.
    const fs::path fifoConfig = scratch / "fifo-config";
    fs::create_directories(fifoConfig);
    ASSERT_EQ(::mkfifo((fifoConfig / "user-dirs.dirs").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::optional<fs::path> picturesDirectory;
        std::optional<fs::path> home;
        std::optional<fs::path> configHome;
        fs::path expected;
    };
    // An absolute configHome takes the place of ~/.config even when it holds no user-dirs.dirs:
    // chosen gives home/Pictures, not home/Bilder. The relative one gives home/Bilder, so there
    // ~/.config was read.
    const std::vector<Case> cases{
        {"pictures directory named", chosen, home, std::nullopt, chosen},
        {"pictures directory missing", scratch / "missing", home, std::nullopt, home / "Bilder"},
        {"pictures directory a file", scratch / "a-file", home, std::nullopt, home / "Bilder"},
        {"pictures directory empty", fs::path(), home, std::nullopt, home / "Bilder"},
        {"user-dirs in ~/.config", std::nullopt, home, std::nullopt, home / "Bilder"},
        {"user-dirs in XDG_CONFIG_HOME", std::nullopt, home, config, configHome / "Fotos"},
        {"a relative XDG_CONFIG_HOME is ignored", std::nullopt, home, fs::path("config"), home / "Bilder"},
        {"XDG_CONFIG_HOME without user-dirs", std::nullopt, home, chosen, home / "Pictures"},
        {"user-dirs naming a missing folder", std::nullopt, home, bareHome, home / "Pictures"},
        {"user-dirs a FIFO", std::nullopt, home, fifoConfig, home / "Pictures"},
        {"home without Pictures", std::nullopt, bareHome, std::nullopt, bareHome},
        {"user-dirs without HOME", std::nullopt, std::nullopt, config, configHome / "Fotos"},
        {"no home", std::nullopt, std::nullopt, std::nullopt, fs::current_path()},
        {"empty home", std::nullopt, fs::path(), std::nullopt, fs::current_path()},
    };
    for (const Case& c : cases) {
        // Named locals, because the environment holds bare pointers into them that must stay valid
        // through the call. An empty path becomes a pointer to "", an absent one a null pointer,
        // so the two are tested apart.
        const std::string pictures = c.picturesDirectory ? c.picturesDirectory->string() : "";
        const std::string homeText = c.home ? c.home->string() : "";
        const std::string configText = c.configHome ? c.configHome->string() : "";
        const PicturesEnvironment environment{.picturesDirectory = c.picturesDirectory ? pictures.c_str() : nullptr,
                                              .home = c.home ? homeText.c_str() : nullptr,
                                              .configHome = c.configHome ? configText.c_str() : nullptr};
        EXPECT_EQ(screenshotDirectory(environment), c.expected) << c.name;
    }
}

} // namespace
} // namespace biorhythm
