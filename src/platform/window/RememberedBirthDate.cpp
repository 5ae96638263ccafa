#include "platform/window/RememberedBirthDate.h"

#include "platform/files/FileNames.h"
#include "platform/files/FileReplacement.h"
#include "platform/files/TextFile.h"
#include "platform/files/UserFolders.h"
#include "platform/text/CodePage437Text.h"
#include "platform/text/EscapedText.h"
#include "platform/text/LineLength.h"
#include "runtime/ProgramFailure.h"

#include <array>
#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>

namespace biorhythm {

namespace {

std::string shown(const std::string& path)
{
    return shownPath(path);
}

// The first line of the file as the program would read it, or nothing when
// there is no such file.
std::optional<std::string> firstLine(const std::string& path)
{
    TextFile file;
    try {
        file.open(path);
        return file.readLine();
    } catch (const ProgramFailure&) {
        return std::nullopt;
    }
}

// A FIFO or a device would be written into, and a FIFO would block the
// window until someone read it.
void refuseAllButARegularFile(const std::string& path)
{
    const FileLookup found = lookUpFile(path);
    if (found.outcome == FileLookup::Outcome::missing) {
        return;
    }
    if (found.outcome == FileLookup::Outcome::failed) {
        throw std::runtime_error("cannot read " + shown(path) + ": " + found.reason);
    }
    if (found.kind != FileKind::regular) {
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

void keep(const std::string& path, std::string_view birthDateText)
{
    refuseWhatCannotBeReadBack(birthDateText);
    const std::string folder = parentFolder(path);
    if (const std::string failure = makeFolders(folder); !failure.empty()) {
        throw std::runtime_error("cannot make " + shown(folder) + ": " + failure);
    }
    const std::string line = utf8FromCodePage437(birthDateText) + "\n";
    FileReplacement file(path);
    file.write(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    file.commit();
}

void forget(const std::string& path)
{
    if (const std::string failure = removeFile(path); !failure.empty()) {
        throw std::runtime_error("cannot remove " + shown(path) + ": " + failure);
    }
}

} // namespace

std::optional<std::string> rememberedBirthDatePath(const std::optional<std::string>& keptFolder)
{
    if (!keptFolder) {
        return std::nullopt;
    }
    return pathIn(*keptFolder, "bio");
}

BirthDateChange toggleRememberedBirthDate(const std::string& path, std::string_view birthDateText)
{
    refuseAllButARegularFile(path);
    if (firstLine(path) == birthDateText) {
        forget(path);
        return BirthDateChange::forgotten;
    }
    keep(path, birthDateText);
    return BirthDateChange::kept;
}

BirthDateReport keepOrForgetBirthDate(const std::optional<std::string>& path,
                                      const std::optional<std::string>& chartBirthDate)
{
    if (!chartBirthDate) {
        return BirthDateReport{.message = {}, .title = "Ctrl+B keeps the birth date of a chart: there is none yet"};
    }
    const std::string date = escapedText(utf8FromCodePage437(*chartBirthDate));
    if (!path) {
        const std::string absence = keptFilesFolderAbsence();
        return BirthDateReport{.message = "biorhythm: cannot keep the birth date " + date + ": " + absence,
                               .title = "Birth date not kept: " + absence};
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
