#include "platform/window/Screenshot.h"

#include "platform/files/FileReplacement.h"
#include "platform/files/UserDirectories.h"
#include "platform/png/PngEncoding.h"
#include "platform/screen/ScreenPicture.h"
#include "platform/text/EscapedText.h"

#include <array>
#include <cstdio>
#include <optional>
#include <system_error>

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

} // namespace

fs::path screenshotDirectory(const PicturesEnvironment& environment)
{
    if (environment.picturesDirectory != nullptr) {
        if (const std::optional<fs::path> chosen = existingDirectory(environment.picturesDirectory)) {
            return *chosen;
        }
    }
    const char* const home = environment.home != nullptr && *environment.home != '\0' ? environment.home : nullptr;
    if (const std::optional<fs::path> named = namedUserDirectory("PICTURES", environment.configHome, home)) {
        if (const std::optional<fs::path> chosen = existingDirectory(*named)) {
            return *chosen;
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
