/*
 * Picks a folder for libX11's parsed Compose tables and names it in the process environment.
 * composeCacheFolder() decides from its argument alone, without reading the environment or the
 * disk; useComposeCache() gathers that argument, then acts on the answer.
 */
#include "platform/window/ComposeCache.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace biorhythm {

namespace fs = std::filesystem;

std::optional<fs::path> composeCacheFolder(const ComposeCacheEnvironment& environment)
{
    // An empty DISPLAY counts as unset, but an empty XCOMPOSECACHE still counts as the user's
    // choice, since only its pointer is tested.
    const bool xDisplayNamed = environment.display != nullptr && environment.display[0] != '\0';
    if (!xDisplayNamed || environment.composeCache != nullptr || environment.runAsRoot
        || environment.homeComposeCacheExists) {
        return std::nullopt;
    }
    // The base directory rules ignore a relative cache home.
    if (environment.cacheHome != nullptr && environment.cacheHome[0] == '/') {
        return fs::path(environment.cacheHome) / "biorhythm" / "compose";
    }
    if (environment.home != nullptr && environment.home[0] == '/') {
        return fs::path(environment.home) / ".cache" / "biorhythm" / "compose";
    }
    return std::nullopt;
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
    // A folder left by an earlier start is no error here. Any failure ends quietly with the
    // variable unset, so libX11 is never pointed at a missing folder.
    std::error_code failed;
    fs::create_directories(*folder, failed);
    if (failed) {
        return;
    }
    ::setenv("XCOMPOSECACHE", folder->c_str(), 0);
}

} // namespace biorhythm
