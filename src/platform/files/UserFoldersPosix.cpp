/*
 * Answers where the user's folders are by handing environment variables, read afresh at each call,
 * to the rules for configuration and screenshot folders. A variable that is not set is passed on
 * as a null pointer.
 */
#include "platform/files/UserFolders.h"

#include "platform/files/BaseDirectories.h"
#include "platform/files/PicturesFolder.h"

#include <cstdlib>

namespace biorhythm {

std::optional<std::string> keptFilesFolder()
{
    return programConfigFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string keptFilesFolderAbsence()
{
    return "neither XDG_CONFIG_HOME nor HOME is set";
}

std::string picturesFolder()
{
    return screenshotDirectory(PicturesEnvironment{.picturesDirectory = std::getenv("XDG_PICTURES_DIR"),
                                                   .home = std::getenv("HOME"),
                                                   .configHome = std::getenv("XDG_CONFIG_HOME")});
}

} // namespace biorhythm
