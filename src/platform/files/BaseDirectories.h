#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace biorhythm {

// The folders the XDG base-directory rules give the user's configuration
// and caches: $XDG_CONFIG_HOME or $XDG_CACHE_HOME when it names an absolute
// directory (the rules ignore a relative one, and an empty one is unset),
// else ~/.config or ~/.cache. A home that is not absolute gives nothing, as
// no HOME does: a folder under it would be another one in every directory
// the program is started from. Each argument may be null (unset).
std::optional<std::filesystem::path> configHome(const char* xdgConfigHome, const char* home);
std::optional<std::filesystem::path> cacheHome(const char* xdgCacheHome, const char* home);

// The program's own folder in the configuration folder: biorhythm in
// configHome's, where the window keeps its settings and a birth date.
std::optional<std::string> programConfigFolder(const char* xdgConfigHome, const char* home);

} // namespace biorhythm
