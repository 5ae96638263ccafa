/*
 * Tells from the spelling of a path whether it names a device. The device namespace is settled
 * first, with pipes told apart from the rest. For other paths only the last component counts,
 * compared in upper case with the reserved names once its extension and trailing blanks are gone.
 */
#include "platform/files/WindowsDeviceNames.h"

#include <array>
#include <cctype>
#include <string>

namespace biorhythm {

namespace {

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& letter : upper) {
        // The cast matters: toupper is undefined for the negative values a plain char can hold.
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return upper;
}

bool isSeparator(char character)
{
    return character == '\\' || character == '/';
}

// The device namespace, \\.\ (either slash).
bool inDeviceNamespace(std::string_view path)
{
    return path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) && path[2] == '.' && isSeparator(path[3]);
}

bool isReservedName(std::string_view name)
{
    // Windows reads "nul.txt" and "NUL " as NUL, and "COM1:" as COM1.
    name = name.substr(0, name.find_first_of(".:"));
    // Blanks go after the extension, so that "NUL .txt" also comes down to NUL.
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    const std::string upper = upperCase(name);
    constexpr std::array<std::string_view, 6> whole{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view reserved : whole) {
        if (upper == reserved) {
            return true;
        }
    }
    // Just one digit from 1 to 9 may follow: COM1 is reserved, COM0 and COM10 are not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1'
           && upper[3] <= '9';
}

} // namespace

std::optional<FileKind> windowsDeviceKind(std::string_view path)
{
    if (inDeviceNamespace(path)) {
        const std::string rest = upperCase(path.substr(4));
        if (rest.size() > 5 && rest.starts_with("PIPE") && isSeparator(rest[4])) {
            return FileKind::fifo;
        }
        return FileKind::characterDevice;
    }
    const std::size_t separator = path.find_last_of("\\/");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    // A drive's letter before a bare name: "C:NUL".
    if (separator == std::string_view::npos && name.size() >= 2 && name[1] == ':') {
        // Left in place, the drive's colon would end the name in isReservedName, which would then
        // compare only "C".
        name.remove_prefix(2);
    }
    if (!name.empty() && isReservedName(name)) {
        return FileKind::characterDevice;
    }
    return std::nullopt;
}

} // namespace biorhythm
