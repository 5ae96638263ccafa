/*
 * Splits, joins and displays paths purely as text, without asking the file system. The functions
 * search one per-system set of separators, whose first character is the one put in when joining.
 */
#include "platform/files/FileNames.h"

#include "platform/text/EscapedText.h"

#include <string_view>

namespace biorhythm {

namespace {

// The characters that end a folder's name in a path, the system's own
// first. Windows takes either slash.
std::string_view pathSeparators()
{
#ifdef _WIN32
    return "\\/";
#else
    return "/";
#endif
}

} // namespace

std::string shownPath(const std::string& path)
{
    constexpr char backslash = '\\';
    // Where a backslash is an ordinary character of a name, it is escaped like the rest.
    if (pathSeparators().find(backslash) == std::string_view::npos) {
        return escapedText(path);
    }
    std::string shown;
    std::size_t start = 0;
    for (std::size_t separator = path.find(backslash);; separator = path.find(backslash, start)) {
        // For the last piece separator is npos, and substr cuts the huge count at the end of the
        // text.
        shown += escapedText(std::string_view(path).substr(start, separator - start));
        if (separator == std::string::npos) {
            return shown;
        }
        shown += backslash;
        start = separator + 1;
    }
}

std::string parentFolder(const std::string& path)
{
    const std::size_t separator = path.find_last_of(pathSeparators());
    if (separator == std::string::npos) {
        return {};
    }
    // The root keeps its separator: "/settings" is in "/".
    return path.substr(0, separator == 0 ? 1 : separator);
}

std::string lastName(const std::string& path)
{
    const std::size_t separator = path.find_last_of(pathSeparators());
    // A path that ends in a separator, as "a/b/", has an empty last name.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string pathIn(const std::string& folder, const std::string& name)
{
    if (folder.empty()) {
        return name;
    }
    // A root already ends in its separator: "/" and "settings" give "/settings".
    if (pathSeparators().find(folder.back()) != std::string_view::npos) {
        return folder + name;
    }
    return folder + pathSeparators().front() + name;
}

} // namespace biorhythm
