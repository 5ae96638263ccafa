#include "platform/window/RememberedBirthDate.h"

#include "platform/files/BaseDirectories.h"
#include "platform/files/FileReplacement.h"
#include "platform/files/TextFile.h"
#include "platform/text/CodePage437Text.h"
#include "platform/text/EscapedText.h"
#include "platform/text/LineLength.h"
#include "runtime/ProgramFailure.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace biorhythm {

namespace {

std::string shown(const std::filesystem::path& path)
{
    return escapedText(path.string());
}

// The first line of the file as the program would read it, or nothing when
// there is no such file.
std::optional<std::string> firstLine(const std::filesystem::path& path)
{
    TextFile file;
    try {
        file.open(path.string());
        return file.readLine();
    } catch (const ProgramFailure&) {
        return std::nullopt;
    }
}

// A FIFO or a device would be written into, and a FIFO would block the
// window until someone read it.
void refuseAllButARegularFile(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return;
        }
        throw std::runtime_error("cannot read " + shown(path) + ": " + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        throw std::runtime_error(shown(path) + " is not a regular file");
    }
}

void refuseWhatCannotBeReadBack(std::string_view birthDateText)
{
    // Code 26 ends a "bio" file as a line end ends its line.
    constexpr std::array<char, 3> lineEnds{'\r', '\n', TextFile::endOfTextMark};
    if (birthDateText.find_first_of(std::string_view(lineEnds.data(), lineEnds.size())) != std::string_view::npos) {
        throw std::runtime_error("the birth date holds a line end, which a \"bio\" file cannot keep");
    }
    if (birthDateText.size() > maximumLineLength) {
        throw std::runtime_error("the birth date is longer than the " + std::to_string(maximumLineLength)
                                 + " characters a \"bio\" file gives back");
    }
}

void keep(const std::filesystem::path& path, std::string_view birthDateText)
{
    refuseWhatCannotBeReadBack(birthDateText);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw std::runtime_error("cannot make " + shown(path.parent_path()) + ": " + error.message());
    }
    const std::string line = utf8FromCodePage437(birthDateText) + "\n";
    FileReplacement file(path.string());
    file.write(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    file.commit();
}

void forget(const std::filesystem::path& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw std::runtime_error("cannot remove " + shown(path) + ": " + std::strerror(errno));
    }
}

} // namespace

std::optional<std::filesystem::path> rememberedBirthDatePath(const char* xdgConfigHome, const char* home)
{
    const std::optional<std::filesystem::path> base = configHome(xdgConfigHome, home);
    if (!base) {
        return std::nullopt;
    }
    return *base / "biorhythm" / "bio";
}

BirthDateChange toggleRememberedBirthDate(const std::filesystem::path& path, std::string_view birthDateText)
{
    refuseAllButARegularFile(path);
    if (firstLine(path) == birthDateText) {
        forget(path);
        return BirthDateChange::forgotten;
    }
    keep(path, birthDateText);
    return BirthDateChange::kept;
}

BirthDateReport keepOrForgetBirthDate(const std::optional<std::filesystem::path>& path,
                                      const std::optional<std::string>& chartBirthDate)
{
    if (!chartBirthDate) {
        return BirthDateReport{.message = {}, .title = "Ctrl+B keeps the birth date of a chart: there is none yet"};
    }
    const std::string date = escapedText(utf8FromCodePage437(*chartBirthDate));
    if (!path) {
        return BirthDateReport{.message = "biorhythm: cannot keep the birth date " + date
                                          + ": neither XDG_CONFIG_HOME nor HOME is set",
                               .title = "Birth date not kept: neither XDG_CONFIG_HOME nor HOME is set"};
    }
    try {
        if (toggleRememberedBirthDate(*path, *chartBirthDate) == BirthDateChange::kept) {
            return BirthDateReport{.message = "biorhythm: kept the birth date " + date + " in " + shown(*path),
                                   .title = "Birth date " + date + " kept for the next start"};
        }
        return BirthDateReport{.message = "biorhythm: forgot the birth date " + date + ", removing " + shown(*path),
                               .title = "Birth date " + date + " forgotten"};
    } catch (const std::exception& error) {
        return BirthDateReport{.message = "biorhythm: cannot keep the birth date " + date + ": " + error.what(),
                               .title = "Birth date not kept: " + std::string(error.what())};
    }
}

} // namespace biorhythm
