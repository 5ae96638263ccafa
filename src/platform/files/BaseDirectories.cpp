/*
 * Works out a user's configuration and cache folders purely from the strings passed in, reading no
 * environment and creating nothing on disk.
 */
#include "platform/files/BaseDirectories.h"

namespace biorhythm {

namespace {

std::optional<std::filesystem::path> baseDirectory(const char* named, const char* home, const char* underHome)
{
    // An empty or relative value counts as unset, since a relative one would change meaning with
    // the working directory.
    if (named != nullptr && named[0] == '/') {
        return std::filesystem::path(named);
    }
    if (home != nullptr && home[0] == '/') {
        // A home of "/home/u" with ".cache" gives "/home/u/.cache".
        return std::filesystem::path(home) / underHome;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> configHome(const char* xdgConfigHome, const char* home)
{
    return baseDirectory(xdgConfigHome, home, ".config");
}

std::optional<std::filesystem::path> cacheHome(const char* xdgCacheHome, const char* home)
{
    return baseDirectory(xdgCacheHome, home, ".cache");
}

std::optional<std::string> programConfigFolder(const char* xdgConfigHome, const char* home)
{
    const std::optional<std::filesystem::path> base = configHome(xdgConfigHome, home);
    // Without this check, dereferencing the empty optional below would be undefined.
    if (!base) {
        return std::nullopt;
    }
    return (*base / "biorhythm").string();
}

} // namespace biorhythm
