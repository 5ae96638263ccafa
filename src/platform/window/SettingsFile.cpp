/*
 * Loads and saves the window's settings as one small text file, and turns a failure to read, parse
 * or write it into a message the caller can print. Loading goes from the size-limited read through
 * its outcome to the parser, and falls back to the defaults at the first step that fails. Saving
 * formats the settings and puts a complete new file in place of the old one.
 */
#include "platform/window/SettingsFile.h"

#include "platform/files/FileKind.h"
#include "platform/files/FileNames.h"
#include "platform/files/FileReplacement.h"
#include "platform/files/SmallFile.h"

#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>

namespace biorhythm {

namespace {

// Far more than the few lines the program writes: anything larger is not
// its file.
constexpr std::size_t largestSettingsFile = std::size_t{64} * 1024;

std::string shown(const std::string& path)
{
    return shownPath(path);
}

// Leaves keepable at true, unlike the case of a path that is not a regular file: the settings may
// still be saved over a file that was too large, unreadable or faulty.
LoadedSettings withDefaults(const std::string& problem)
{
    return LoadedSettings{.settings = {}, .message = "biorhythm: " + problem + "; the default settings are used"};
}

// Throws on failure, and saveSettings() makes the message of it. The commit comes last, so an
// error in the folder, the formatting or the writing leaves before the new file takes the path.
void writeSettings(const std::string& path, const WindowSettings& settings)
{
    const std::string folder = parentFolder(path);
    if (const std::string failure = makeFolders(folder); !failure.empty()) {
        throw std::runtime_error("cannot make " + shown(folder) + ": " + failure);
    }
    const std::string text = formatWindowSettings(settings);
    FileReplacement file(path, FileReplacement::OtherFiles::refused);
    file.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file.commit();
}

} // namespace

std::optional<std::string> settingsPath(const std::optional<std::string>& keptFolder)
{
    if (!keptFolder) {
        return std::nullopt;
    }
    return pathIn(*keptFolder, "settings");
}

LoadedSettings loadSettings(const std::string& path)
{
    const SmallFile file = readSmallFile(path, largestSettingsFile);
    switch (file.outcome) {
    case SmallFile::Outcome::missing:
        // No file yet is no problem to report, and keepable stays true so that a first one can be
        // written.
        return LoadedSettings{};
    case SmallFile::Outcome::notARegularFile:
        // Neither read nor written: a FIFO or a device could block the
        // window, or hand it what another program meant for someone else.
        return LoadedSettings{.settings = {},
                              .message = "biorhythm: " + shown(path) + " is " + fileKindName(file.kind)
                                         + ", not a regular file; the default settings are used and none are kept",
                              .keepable = false};
    case SmallFile::Outcome::tooLarge:
        return withDefaults(shown(path) + " is too large to be a settings file");
    case SmallFile::Outcome::failed:
        return withDefaults("cannot read " + shown(path) + ": " + file.reason);
    case SmallFile::Outcome::read:
        break;
    }
    const ParsedWindowSettings parsed = parseWindowSettings(file.text);
    // One fault drops the settings parsed beside it too, so the window never opens with half of a
    // file's settings.
    if (!parsed.fault.empty()) {
        return withDefaults(shown(path) + ": " + parsed.fault);
    }
    return LoadedSettings{.settings = parsed.settings, .message = {}};
}

std::string saveSettings(const std::string& path, const WindowSettings& settings)
{
    try {
        writeSettings(path, settings);
        return {};
    } catch (const std::exception& error) {
        return std::string("biorhythm: cannot keep the window's settings: ") + error.what();
    }
}

} // namespace biorhythm
