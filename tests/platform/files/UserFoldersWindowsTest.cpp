#include "platform/files/UserFolders.h"

#include "platform/files/FileNames.h"
#include "platform/files/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace biorhythm {
namespace {

// The settings go under the roaming application data folder, and the
// screenshots into a folder that is there (the Pictures folder Wine makes).
TEST(UserFoldersWindows, SettingsUnderAppDataAndPicturesInAFolderThatIsThere)
{
    const std::optional<std::string> kept = keptFilesFolder();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(lastName(*kept), "biorhythm");
    EXPECT_TRUE(isFolder(parentFolder(*kept))) << *kept;
    EXPECT_EQ(lastName(parentFolder(*kept)), "Roaming") << *kept;
    const std::string pictures = picturesFolder();
    EXPECT_TRUE(isFolder(pictures)) << pictures;
    EXPECT_NE(pictures, ".");
}

// Folders are made with their parents, in any letters; a file in the way
// is named in the failure, and a removed file is gone.
TEST(UserFoldersWindows, FoldersAreMadeWithTheirParentsAndFilesRemoved)
{
    const WindowsScratch scratch;
    const std::string deep = scratch / "Été\\日本\\biorhythm";
    EXPECT_EQ(makeFolders(deep), "");
    EXPECT_TRUE(isFolder(deep));
    EXPECT_EQ(makeFolders(deep), "");
    writeWholeFile(deep + "\\settings", "x");
    EXPECT_EQ(lookUpFile(deep + "\\settings").kind, FileKind::regular);
    EXPECT_EQ(lookUpFile(deep).kind, FileKind::directory);
    EXPECT_EQ(lookUpFile(deep + "\\missing").outcome, FileLookup::Outcome::missing);
    EXPECT_NE(makeFolders(deep + "\\settings\\below"), "");
    EXPECT_EQ(removeFile(deep + "\\settings"), "");
    EXPECT_FALSE(exists(deep + "\\settings"));
    EXPECT_EQ(removeFile(deep + "\\settings"), "");
    EXPECT_EQ(pathIn(deep, "bio"), deep + "\\bio");
}

} // namespace
} // namespace biorhythm
