#include "platform/window/SettingsFile.h"

#include "platform/files/FileKind.h"
#include "platform/files/FileReplacement.h"
#include "platform/text/EscapedText.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace biorhythm {

namespace {

// Far more than the few lines the program writes: anything larger is not
// its file.
constexpr std::size_t largestSettingsFile = std::size_t{64} * 1024;

struct Descriptor {
    int number = -1;
    ~Descriptor()
    {
        if (number >= 0) {
            ::close(number);
        }
    }
};

std::string shown(const std::filesystem::path& path)
{
    return escapedText(path.string());
}

std::string withDefaults(const std::string& problem)
{
    return "biorhythm: " + problem + "; the default settings are used";
}

// Anything at the path but a regular file is named and left alone, neither
// read nor written: a FIFO or a device could block the window, or hand it
// what another program meant for someone else.
LoadedSettings notARegularFile(const std::filesystem::path& path, mode_t mode)
{
    return LoadedSettings{.settings = {},
                          .message = "biorhythm: " + shown(path) + " is " + fileKindName(mode)
                                     + ", not a regular file; the default settings are used and none are kept",
                          .keepable = false};
}

} // namespace

std::optional<std::filesystem::path> settingsPath(const char* configHome, const char* home)
{
    std::filesystem::path base;
    if (configHome != nullptr && configHome[0] == '/') {
        base = configHome;
    } else if (home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        return std::nullopt;
    }
    return base / "biorhythm" / "settings";
}

LoadedSettings loadSettings(const std::filesystem::path& path)
{
    // Looked at before it is opened, so that no device is opened at all,
    // and again once open, in case the name changed hands in between.
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) {
        if (errno == ENOENT) {
            return LoadedSettings{};
        }
        return LoadedSettings{.settings = {},
                              .message = withDefaults("cannot read " + shown(path) + ": " + std::strerror(errno))};
    }
    if (!S_ISREG(found.st_mode)) {
        return notARegularFile(path, found.st_mode);
    }
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.number < 0) {
        if (errno == ENOENT) {
            return LoadedSettings{};
        }
        return LoadedSettings{.settings = {},
                              .message = withDefaults("cannot read " + shown(path) + ": " + std::strerror(errno))};
    }
    if (::fstat(file.number, &found) == 0 && !S_ISREG(found.st_mode)) {
        return notARegularFile(path, found.st_mode);
    }
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(file.number, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return LoadedSettings{.settings = {},
                                  .message = withDefaults("cannot read " + shown(path) + ": " + std::strerror(errno))};
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > largestSettingsFile) {
            return LoadedSettings{.settings = {},
                                  .message = withDefaults(shown(path) + " is too large to be a settings file")};
        }
    }
    const ParsedWindowSettings parsed = parseWindowSettings(text);
    if (!parsed.fault.empty()) {
        return LoadedSettings{.settings = {}, .message = withDefaults(shown(path) + ": " + parsed.fault)};
    }
    return LoadedSettings{.settings = parsed.settings, .message = {}};
}

void saveSettings(const std::filesystem::path& path, const WindowSettings& settings)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw std::runtime_error("cannot make " + shown(path.parent_path()) + ": " + error.message());
    }
    const std::string text = formatWindowSettings(settings);
    FileReplacement file(path.string(), FileReplacement::OtherFiles::refused);
    file.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file.commit();
}

} // namespace biorhythm
