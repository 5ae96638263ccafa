/*
 * Makes and removes a scratch folder for Windows tests, and reads, writes and lists files by UTF-8
 * path. Paths are converted to wide text on the way into the system and back to UTF-8 on the way
 * out, so the tests handle UTF-8 alone.
 */
#include "platform/files/ScratchFolder.h"

#include "platform/text/WideText.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace biorhythm {

namespace {

// Throws on text that is not UTF-8, so a bad path fails the test rather than naming another file.
std::wstring wide(const std::string& path)
{
    const std::optional<std::wstring> converted = wideFromUtf8(path);
    if (!converted) {
        throw std::invalid_argument("not UTF-8: " + path);
    }
    return *converted;
}

} // namespace

WindowsScratch::WindowsScratch()
{
    std::wstring base(MAX_PATH + 1, L'\0');
    // GetTempPathW returns the length without the closing null, so this cuts the buffer to the
    // path itself, which ends in a backslash.
    base.resize(::GetTempPathW(static_cast<DWORD>(base.size()), base.data()));
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps concurrent test programs apart, the counter the folders of one
        // program. CreateDirectoryW fails on a name already there, so a leftover folder is passed
        // over, not reused.
        const std::wstring candidate =
            base + L"biorhythm-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        if (::CreateDirectoryW(candidate.c_str(), nullptr) != 0) {
            path_ = utf8FromWide(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder");
}

WindowsScratch::~WindowsScratch()
{
    // With an error code, a file that cannot be removed does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(wide(path_)), ignored);
}

void writeWholeFile(const std::string& path, const std::string& content)
{
    // Binary mode keeps "\n" from being written as "\r\n".
    std::ofstream(std::filesystem::path(wide(path)), std::ios::binary) << content;
}

std::string wholeFile(const std::string& path)
{
    std::ifstream file(std::filesystem::path(wide(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& path)
{
    return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string namesIn(const std::string& folder)
{
    // The set sorts the names, as a directory is listed in no set order: files b and a give "a b".
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(wide(folder)))) {
        names.insert(utf8FromWide(entry.path().filename().wstring()));
    }
    std::string listed;
    for (const std::string& name : names) {
        listed += (listed.empty() ? "" : " ") + name;
    }
    return listed;
}

unsigned long attributesOf(const std::string& path)
{
    return ::GetFileAttributesW(wide(path).c_str());
}

} // namespace biorhythm
