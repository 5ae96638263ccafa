#include "platform/files/UserDirectories.h"

#include "platform/files/BaseDirectories.h"
#include "platform/files/SmallFile.h"

#include <string>
#include <utility>

namespace biorhythm {

namespace fs = std::filesystem;

namespace {

// A list of a dozen folders takes a few hundred bytes.
constexpr std::size_t largestUserDirsFile = std::size_t{64} * 1024;

// One line of user-dirs.dirs: XDG_NAME_DIR="value", with blanks allowed
// around the name and the equals sign; any other line (a # comment) is no
// match. Within the quotes a backslash takes the next character as it is.
std::optional<fs::path> userDirectoryLine(std::string_view line, std::string_view key, const char* home)
{
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
    };
    skipBlanks();
    if (!line.starts_with(key)) {
        return std::nullopt;
    }
    line.remove_prefix(key.size());
    skipBlanks();
    if (!line.starts_with('=')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with('"')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    constexpr std::string_view homeVariable = "$HOME";
    std::string value;
    if (line.starts_with(homeVariable)
        && (line.size() == homeVariable.size() || line[homeVariable.size()] == '/'
            || line[homeVariable.size()] == '"')) {
        if (home == nullptr) {
            return std::nullopt;
        }
        value = home;
        line.remove_prefix(homeVariable.size());
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < line.size(); ++index) {
        if (line[index] == '"') {
            return fs::path(value);
        }
        if (line[index] == '\\' && index + 1 < line.size()) {
            ++index;
        }
        value += line[index];
    }
    // No closing quote: the line was cut short.
    return std::nullopt;
}

} // namespace

std::optional<fs::path> userDirectory(std::string_view userDirsText, std::string_view name, const char* home)
{
    const std::string key = "XDG_" + std::string(name) + "_DIR";
    std::optional<fs::path> found;
    while (!userDirsText.empty()) {
        const std::size_t lineEnd = userDirsText.find('\n');
        const std::string_view line = userDirsText.substr(0, lineEnd);
        userDirsText.remove_prefix(lineEnd == std::string_view::npos ? userDirsText.size() : lineEnd + 1);
        // The last line for the name is the one that counts.
        if (std::optional<fs::path> value = userDirectoryLine(line, key, home)) {
            found = std::move(value);
        }
    }
    return found;
}

std::optional<fs::path> namedUserDirectory(std::string_view name, const char* xdgConfigHome, const char* home)
{
    const std::optional<fs::path> folder = configHome(xdgConfigHome, home);
    if (!folder) {
        return std::nullopt;
    }
    const SmallFile file = readSmallFile(*folder / "user-dirs.dirs", largestUserDirsFile);
    if (file.outcome != SmallFile::Outcome::read) {
        return std::nullopt;
    }
    return userDirectory(file.text, name, home);
}

} // namespace biorhythm
