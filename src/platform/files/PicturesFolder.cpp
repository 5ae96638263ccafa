/*
 * Picks the folder for screenshots by trying candidates in order and returning the first that
 * fits, so the order of the checks is the order of preference.
 */
#include "platform/files/PicturesFolder.h"

#include "platform/files/FileNames.h"
#include "platform/files/UserDirectories.h"

#include <filesystem>
#include <optional>

namespace biorhythm {

std::string screenshotDirectory(const PicturesEnvironment& environment)
{
    if (environment.picturesDirectory != nullptr && isFolder(environment.picturesDirectory)) {
        return environment.picturesDirectory;
    }
    // An empty HOME counts as unset from here on, both for the lookup of the named folder and for
    // the fallbacks below.
    const char* const home = environment.home != nullptr && *environment.home != '\0' ? environment.home : nullptr;
    if (const std::optional<std::filesystem::path> named =
            namedUserDirectory("PICTURES", environment.configHome, home)) {
        if (isFolder(named->string())) {
            return named->string();
        }
    }
    if (home != nullptr) {
        const std::string pictures = pathIn(home, "Pictures");
        return isFolder(pictures) ? pictures : std::string(home);
    }
    // Named in full, so that the message says where the file went.
    return currentFolder();
}

} // namespace biorhythm
