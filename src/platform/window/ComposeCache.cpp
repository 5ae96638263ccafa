/*
 * Chooses a folder for libX11's parsed Compose tables, creates it and names it in XCOMPOSECACHE.
 * The choice works from values passed in; useComposeCache gathers them from the process and acts
 * on the result.
 */
#include "platform/window/ComposeCache.h"

#include "platform/files/BaseDirectories.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace biorhythm {

namespace fs = std::filesystem;

std::optional<fs::path> composeCacheFolder(const ComposeCacheEnvironment& environment)
{
    const bool xDisplayNamed = environment.display != nullptr && environment.display[0] != '\0';
    // Only a null composeCache means unset, so an empty one still counts as the user's choice; an
    // empty DISPLAY counts as none.
    if (!xDisplayNamed || environment.composeCache != nullptr || environment.runAsRoot
        || environment.homeComposeCacheExists) {
        return std::nullopt;
    }
    const std::optional<fs::path> base = cacheHome(environment.cacheHome, environment.home);
    if (!base) {
        return std::nullopt;
    }
    return *base / "biorhythm" / "compose";
}

void useComposeCache()
{
    const char* const home = std::getenv("HOME");
    std::error_code ignored;
    const ComposeCacheEnvironment environment{
        .composeCache = std::getenv("XCOMPOSECACHE"),
        .cacheHome = std::getenv("XDG_CACHE_HOME"),
        .home = home,
        .display = std::getenv("DISPLAY"),
        .runAsRoot = ::geteuid() == 0,
        .homeComposeCacheExists = home != nullptr && fs::is_directory(fs::path(home) / ".compose-cache", ignored)};
    const std::optional<fs::path> folder = composeCacheFolder(environment);
    if (!folder) {
        return;
    }
    std::error_code failed;
    // Succeeds for a folder already there, so later starts go on to name it too.
    fs::create_directories(*folder, failed);
    if (failed) {
        return;
    }
    ::setenv("XCOMPOSECACHE", folder->c_str(), 0);
}

} // namespace biorhythm
