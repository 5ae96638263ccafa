#include "platform/files/UserFolders.h"

#include "platform/files/FileNames.h"
#include "platform/text/WideText.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

namespace biorhythm {

namespace {

// A known folder (as the Pictures folder, which the user may have moved),
// or nothing when the system knows none.
std::optional<std::string> knownFolder(const KNOWNFOLDERID& folder)
{
    wchar_t* path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::string> found;
    if (SUCCEEDED(result) && path != nullptr && path[0] != L'\0') {
        found = utf8FromWide(path);
    }
    ::CoTaskMemFree(path);
    return found;
}

std::optional<std::string> environmentFolder(const wchar_t* name)
{
    const wchar_t* const value = ::_wgetenv(name);
    if (value == nullptr || value[0] == L'\0') {
        return std::nullopt;
    }
    return utf8FromWide(value);
}

} // namespace

std::optional<std::string> keptFilesFolder()
{
    std::optional<std::string> base = knownFolder(FOLDERID_RoamingAppData);
    if (!base) {
        base = environmentFolder(L"APPDATA");
    }
    if (!base) {
        return std::nullopt;
    }
    return pathIn(*base, "biorhythm");
}

std::string keptFilesFolderAbsence()
{
    return "Windows names no application data folder, and APPDATA is not set";
}

std::string picturesFolder()
{
    for (const std::optional<std::string>& candidate :
         {knownFolder(FOLDERID_Pictures), knownFolder(FOLDERID_Profile), environmentFolder(L"USERPROFILE")}) {
        if (candidate && isFolder(*candidate)) {
            return *candidate;
        }
    }
    // Named in full, so that the message says where the file went.
    return currentFolder();
}

} // namespace biorhythm
