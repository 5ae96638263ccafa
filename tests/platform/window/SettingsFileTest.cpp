#include "platform/window/SettingsFile.h"

#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace biorhythm {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

TEST(SettingsPath, FollowsXdgConfigHomeElseTheHomeDirectory)
{
    struct Case {
        const char* configHome;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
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
        EXPECT_EQ(settingsPath(testCase.configHome, testCase.home), testCase.expected)
            << (testCase.configHome ? testCase.configHome : "(unset)") << ", "
            << (testCase.home ? testCase.home : "(unset)");
    }
}

TEST(SettingsFile, SavedSettingsLoadBackAndTheirDirectoryIsMade)
{
    const ScratchDirectory scratch;
    const std::filesystem::path path = scratch / "config/biorhythm/settings";
    const WindowSettings settings{.scaling = ScalingMode::wholePixels, .fullScreen = true, .windowPlace = std::nullopt};
    saveSettings(path, settings);
    EXPECT_EQ(contentOf(path), formatWindowSettings(settings));
    EXPECT_EQ(namesIn(path.parent_path()), std::set<std::string>{"settings"}) << "nothing else left beside it";
    const LoadedSettings loaded = loadSettings(path);
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(loaded.settings, settings);

    // Saving again replaces the file whole.
    saveSettings(path, WindowSettings{});
    EXPECT_EQ(loadSettings(path).settings, WindowSettings{});
}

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
        void (*prepare)(const std::filesystem::path& path);
        std::string expectedEnd;
    };
    const Case cases[] = {
        {"not understood", [](const std::filesystem::path& at) { writeFile(at, "full-screen=yes\nscaling=round\n"); },
         ": line 2: scaling is \"round\", not sharp, whole-rows or whole-pixels; the default settings are used"},
        {"a directory", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
         ": Is a directory; the default settings are used"},
        {"far too large", [](const std::filesystem::path& at) { writeFile(at, std::string(100 * 1024, '#')); },
         " is too large to be a settings file; the default settings are used"},
    };
    for (const Case& testCase : cases) {
        std::filesystem::remove_all(path);
        testCase.prepare(path);
        const LoadedSettings loaded = loadSettings(path);
        EXPECT_EQ(loaded.settings, WindowSettings{}) << testCase.description;
        EXPECT_TRUE(loaded.message.starts_with("biorhythm: ")) << loaded.message;
        EXPECT_NE(loaded.message.find(path.string()), std::string::npos) << loaded.message;
        EXPECT_TRUE(loaded.message.ends_with(testCase.expectedEnd)) << loaded.message;
    }
}

TEST(SettingsFile, SavingWhereNoDirectoryCanBeMadeSaysWhy)
{
    const ScratchDirectory scratch;
    writeFile(scratch / "config", "a file, not a directory");
    try {
        saveSettings(scratch / "config/biorhythm/settings", WindowSettings{});
        FAIL() << "saved under a file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((scratch / "config/biorhythm").string()), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(contentOf(scratch / "config"), "a file, not a directory");
}

} // namespace
} // namespace biorhythm
