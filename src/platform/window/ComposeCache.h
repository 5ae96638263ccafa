#pragma once

#include <filesystem>
#include <optional>

namespace biorhythm {

// What the environment says about where libX11 may keep its parsed Compose
// tables; each a null pointer when unset.
struct ComposeCacheEnvironment {
    const char* composeCache = nullptr; // $XCOMPOSECACHE
    const char* cacheHome = nullptr;    // $XDG_CACHE_HOME
    const char* home = nullptr;         // $HOME
    const char* display = nullptr;      // $DISPLAY: without one no X input method opens
    bool runAsRoot = false;
    // ~/.compose-cache is a directory: libX11's own default cache.
    bool homeComposeCacheExists = false;
};

// libX11 reads the keyboard's Compose table (thousands of lines of dead
// keys and compose sequences) whenever an input method opens, which SDL
// does as it starts: about a quarter of the window's start. Told of a cache
// folder, it keeps the parsed table there and maps it on later starts,
// which keeps dead keys as they were. The folder for that, under
// $XDG_CACHE_HOME (default ~/.cache), when the user has named none and has
// no cache of libX11's own; nothing for root, whose caches libX11 never
// reads, nor without an X display.
std::optional<std::filesystem::path> composeCacheFolder(const ComposeCacheEnvironment& environment);

// Creates that folder and names it in XCOMPOSECACHE, before SDL opens the
// display; nothing when there is none or it cannot be made.
void useComposeCache();

} // namespace biorhythm
