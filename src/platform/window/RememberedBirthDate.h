#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace biorhythm {

// Started from a menu, the program runs in "/" or the home folder, where no
// "bio" file is ever found. The window keeps a birth date for such users
// here instead: $XDG_CONFIG_HOME/biorhythm/bio when that names an absolute
// directory, else ~/.config/biorhythm/bio; nowhere when neither is set.
// Either argument may be null (unset).
std::optional<std::filesystem::path> rememberedBirthDatePath(const char* configHome, const char* home);

enum class BirthDateChange { kept, forgotten };

// What Ctrl+B does with the birth date of a chart (`birthDateText`, code
// page 437 as the program read it): when the file at `path` already begins
// with it, the file is removed; otherwise the file is made, or replaced
// whole, holding it as a line of UTF-8, its directory made when there is
// none. Throws std::runtime_error with the reason, and leaves the file as
// it was, when it cannot: anything at the path but a regular file is left
// alone, and so is a text the file could not give back as it is (a line
// end in it, or more than a line of "bio" holds).
BirthDateChange toggleRememberedBirthDate(const std::filesystem::path& path, std::string_view birthDateText);

} // namespace biorhythm
