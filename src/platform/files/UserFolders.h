#pragma once

#include <optional>
#include <string>

namespace biorhythm {

// The user's own folders, where each system keeps them: the window's
// settings and the birth date it remembers go in keptFilesFolder(), made
// when first written; its screenshots in picturesFolder().
//
// On Linux: biorhythm in the configuration folder ($XDG_CONFIG_HOME, else
// ~/.config), and the first folder of $XDG_PICTURES_DIR, user-dirs.dirs'
// pictures folder and ~/Pictures that is there, else $HOME, else the
// current folder. On Windows: biorhythm in the roaming application data
// folder (%APPDATA%), and the Pictures folder, else the user's profile,
// else the current folder.

// Nothing when the system names no such folder (on Linux, neither
// XDG_CONFIG_HOME nor HOME is set).
std::optional<std::string> keptFilesFolder();
// Why keptFilesFolder() gave nothing, worded for a message.
std::string keptFilesFolderAbsence();

std::string picturesFolder();

} // namespace biorhythm
