/*
 * Runs composeCacheFolder over a table of described environments and compares the folder, or the
 * absence of one. An absolute XDG_CACHE_HOME comes before HOME's .cache, and biorhythm/compose is
 * added to whichever is used. The environment is a plain struct, so the test sets no real
 * variables.
 */
#include "platform/window/ComposeCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace biorhythm {
namespace {

namespace fs = std::filesystem;

TEST(ComposeCache, AFolderOfItsOwnOnlyWhereLibX11WouldUseItAndHasNoneYet)
{
    struct Case {
        const char* description;
        ComposeCacheEnvironment environment;
        std::optional<fs::path> expected;
    };
    // Fields left out of a row keep their defaults, which stand for unset variables. Unset and
    // empty are not the same for XCOMPOSECACHE: an empty one still counts as the user's choice and
    // gives no folder, whereas an empty DISPLAY counts as no display.
    const std::vector<Case> cases{
        {"under ~/.cache", {.home = "/home/ana", .display = ":0"}, fs::path("/home/ana/.cache/biorhythm/compose")},
        {"under XDG_CACHE_HOME",
         {.cacheHome = "/var/tmp/c", .home = "/home/ana", .display = ":0"},
         fs::path("/var/tmp/c/biorhythm/compose")},
        {"a relative XDG_CACHE_HOME is ignored",
         {.cacheHome = "c", .home = "/home/ana", .display = ":0"},
         fs::path("/home/ana/.cache/biorhythm/compose")},
        {"XDG_CACHE_HOME without HOME", {.cacheHome = "/c", .display = ":0"}, fs::path("/c/biorhythm/compose")},
        {"the user's own XCOMPOSECACHE", {.composeCache = "/mine", .home = "/home/ana", .display = ":0"}, std::nullopt},
        {"an empty XCOMPOSECACHE is the user's too",
         {.composeCache = "", .home = "/home/ana", .display = ":0"},
         std::nullopt},
        {"~/.compose-cache there",
         {.home = "/home/ana", .display = ":0", .homeComposeCacheExists = true},
         std::nullopt},
        {"root", {.home = "/root", .display = ":0", .runAsRoot = true}, std::nullopt},
        {"no X display", {.home = "/home/ana"}, std::nullopt},
        {"an empty DISPLAY", {.home = "/home/ana", .display = ""}, std::nullopt},
        {"no HOME and no cache home", {.display = ":0"}, std::nullopt},
        {"a relative HOME", {.home = "ana", .display = ":0"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composeCacheFolder(c.environment), c.expected) << c.description;
    }
}

} // namespace
} // namespace biorhythm
