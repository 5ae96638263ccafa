#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

// Started from a menu, the program runs in "/" or the home folder, where no
// "bio" file is ever found. The window keeps a birth date for such users
// here instead: "bio" in the folder of the program's own files
// (keptFilesFolder: on Linux ~/.config/biorhythm); nowhere without one.
std::optional<std::string> rememberedBirthDatePath(const std::optional<std::string>& keptFolder);

enum class BirthDateChange { kept, forgotten };

// What Ctrl+B does with the birth date of a chart (`birthDateText`, code
// page 437 as the program read it): when the file at `path` already begins
// with it, the file is removed; otherwise the file is made, or replaced
// whole, holding it as a line of UTF-8, its directory made when there is
// none. Throws std::runtime_error with the reason, and leaves the file as
// it was, when it cannot: anything at the path but a regular file is left
// alone, and so is a text the file could not give back as it is (a line
// end in it, or more than a line of "bio" holds).
BirthDateChange toggleRememberedBirthDate(const std::string& path, std::string_view birthDateText);

// What one press of Ctrl+B did, told to the user: a line for standard error
// (empty when there is nothing to name) and a title to show for a moment.
struct BirthDateReport {
    std::string message;
    std::string title;
};

// Ctrl+B: toggleRememberedBirthDate on the birth date of the chart last
// shown, worded for the user; no chart yet, no place for the file (on
// Linux, neither XDG_CONFIG_HOME nor HOME set) and every failure are said
// too.
BirthDateReport keepOrForgetBirthDate(const std::optional<std::string>& path,
                                      const std::optional<std::string>& chartBirthDate);

} // namespace biorhythm
