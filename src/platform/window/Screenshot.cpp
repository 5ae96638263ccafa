#include "platform/window/Screenshot.h"

#include "platform/files/FileReplacement.h"
#include "platform/png/PngEncoding.h"
#include "platform/screen/ScreenPicture.h"
#include "platform/text/EscapedText.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace biorhythm {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> existingDirectory(const fs::path& path)
{
    std::error_code ignored;
    if (!path.empty() && fs::is_directory(path, ignored)) {
        return path;
    }
    return std::nullopt;
}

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

// $XDG_CONFIG_HOME/user-dirs.dirs, or ~/.config/user-dirs.dirs when that
// is unset or not absolute (the base directory rules ignore a relative one).
std::optional<fs::path> userDirsFile(const char* configHome, const char* home)
{
    if (configHome != nullptr && configHome[0] == '/') {
        return fs::path(configHome) / "user-dirs.dirs";
    }
    if (home != nullptr) {
        return fs::path(home) / ".config" / "user-dirs.dirs";
    }
    return std::nullopt;
}

// The whole of a file of a few lines; nothing for one that cannot be read
// or is far larger than a list of folders.
std::optional<std::string> readSmallFile(const fs::path& path)
{
    constexpr std::streamsize largest = 64 * 1024;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(largest) + 1, '\0');
    stream.read(text.data(), largest + 1);
    const std::streamsize count = stream.gcount();
    if (count > largest || stream.bad()) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(count));
    return text;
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

fs::path screenshotDirectory(const PicturesEnvironment& environment)
{
    if (environment.picturesDirectory != nullptr) {
        if (const std::optional<fs::path> chosen = existingDirectory(environment.picturesDirectory)) {
            return *chosen;
        }
    }
    const char* const home = environment.home != nullptr && *environment.home != '\0' ? environment.home : nullptr;
    if (const std::optional<fs::path> userDirs = userDirsFile(environment.configHome, home)) {
        if (const std::optional<std::string> text = readSmallFile(*userDirs)) {
            if (const std::optional<fs::path> named = userDirectory(*text, "PICTURES", home)) {
                if (const std::optional<fs::path> chosen = existingDirectory(*named)) {
                    return *chosen;
                }
            }
        }
    }
    if (home != nullptr) {
        if (const std::optional<fs::path> chosen = existingDirectory(fs::path(home) / "Pictures")) {
            return *chosen;
        }
        return home;
    }
    // Named in full, so that the message says where the file went.
    std::error_code unknown;
    fs::path here = fs::current_path(unknown);
    return unknown ? fs::path(".") : here;
}

std::string screenshotName(const std::tm& localTime, int attempt)
{
    std::array<char, 64> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d-%H%M%S", &localTime);
    std::string name = "biorhythm-" + std::string(stamp.data());
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return name + ".png";
}

fs::path saveScreenshot(const EmulatedScreen& screen, const fs::path& directory, const std::tm& localTime,
                        PaletteChoice palette)
{
    FileReplacement file(FileReplacement::NewFileIn{directory.string()});
    file.write(encodePng(ScreenPicture(screen, 1, false, palette)));
    return file.commitUnderFreeName([&localTime](int attempt) { return screenshotName(localTime, attempt); });
}

ScreenshotReport savedScreenshotReport(const fs::path& saved)
{
    return ScreenshotReport{.message = "biorhythm: saved the screen as " + escapedText(saved.string()),
                            .title = "Saved " + escapedText(saved.filename().string())};
}

ScreenshotReport failedScreenshotReport(const std::string& reason)
{
    return ScreenshotReport{.message = "biorhythm: cannot save the screen: " + reason, .title = "Screen not saved"};
}

} // namespace biorhythm
