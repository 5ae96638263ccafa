/*
 * Runs one table of named-folder and home values through both the configuration and the cache
 * lookup, passing them as arguments so that no environment variable has to be set.
 */
#include "platform/files/BaseDirectories.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

TEST(BaseDirectories, TheNamedFolderWhenAbsoluteElseTheOneUnderAnAbsoluteHome)
{
    struct Case {
        const char* named;
        const char* home;
        std::optional<fs::path> config;
        std::optional<fs::path> cache;
    };
    // A null, empty or relative named folder falls back to the home, which must itself be
    // absolute: "relative" gives "/home/ada/.config" under "/home/ada", but nothing under "ada".
    const std::vector<Case> cases{
        {"/etc/xdg-user", "/home/ada", fs::path("/etc/xdg-user"), fs::path("/etc/xdg-user")},
        {nullptr, "/home/ada", fs::path("/home/ada/.config"), fs::path("/home/ada/.cache")},
        {"", "/home/ada", fs::path("/home/ada/.config"), fs::path("/home/ada/.cache")},
        {"relative", "/home/ada", fs::path("/home/ada/.config"), fs::path("/home/ada/.cache")},
        {"/cfg", nullptr, fs::path("/cfg"), fs::path("/cfg")},
        {nullptr, nullptr, std::nullopt, std::nullopt},
        {nullptr, "", std::nullopt, std::nullopt},
        {nullptr, "ada", std::nullopt, std::nullopt},
        {"relative", "ada", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // std::string cannot be built from a null pointer; "(unset)" also tells null from the
        // empty string in a failure's trace.
        SCOPED_TRACE(std::string(c.named == nullptr ? "(unset)" : c.named) + ", "
                     + (c.home == nullptr ? "(unset)" : c.home));
        EXPECT_EQ(configHome(c.named, c.home), c.config);
        EXPECT_EQ(cacheHome(c.named, c.home), c.cache);
    }
}

} // namespace
} // namespace biorhythm
