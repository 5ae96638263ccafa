#pragma once

#include <string>

namespace biorhythm {

// The environment a screenshot's folder is chosen from on Linux; each a
// null pointer when unset.
struct PicturesEnvironment {
    const char* picturesDirectory = nullptr; // $XDG_PICTURES_DIR
    const char* home = nullptr;              // $HOME
    const char* configHome = nullptr;        // $XDG_CONFIG_HOME
};

// Where the window's screenshot key saves on Linux, the first that is a
// directory of: $XDG_PICTURES_DIR; the pictures folder of user-dirs.dirs in
// $XDG_CONFIG_HOME (default ~/.config); ~/Pictures. Else $HOME, and the
// current directory (in full) only when HOME is unset or empty.
std::string screenshotDirectory(const PicturesEnvironment& environment);

} // namespace biorhythm
