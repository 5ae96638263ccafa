#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace biorhythm {

// The folder that the desktop's user-dirs.dirs (as xdg-user-dirs writes it)
// gives to `name` ("PICTURES" for XDG_PICTURES_DIR): the value of the last
// XDG_<name>_DIR="..." line, backslash escapes undone and a leading $HOME
// replaced by `home`. Nothing for a name it leaves out, a value that is
// neither absolute nor under $HOME, or a $HOME with `home` null (unset).
std::optional<std::filesystem::path> userDirectory(std::string_view userDirsText, std::string_view name,
                                                   const char* home);

// The same from the file itself, user-dirs.dirs in the configuration folder
// (configHome: $XDG_CONFIG_HOME, else ~/.config); nothing where there is no
// such file, or it is not a regular file, cannot be read or is far larger
// than a list of folders. Either pointer may be null (unset).
std::optional<std::filesystem::path> namedUserDirectory(std::string_view name, const char* xdgConfigHome,
                                                        const char* home);

} // namespace biorhythm
