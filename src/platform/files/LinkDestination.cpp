/*
 * Reads one symbolic link and turns its content into a path usable from where the caller stands.
 */
#include "platform/files/LinkDestination.h"

#include <climits>
#include <unistd.h>

namespace biorhythm {

std::optional<std::string> linkDestination(const std::string& link)
{
    std::string content(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), content.data(), content.size());
    if (length < 0) {
        return std::nullopt;
    }
    content.resize(static_cast<std::size_t>(length));
    if (content.starts_with('/')) {
        return content;
    }
    const std::size_t slash = link.find_last_of('/');
    // The link's folder is kept with its slash: "/a/b" holding "c" gives "/a/c", and a bare "b"
    // gives "c".
    return link.substr(0, slash == std::string::npos ? 0 : slash + 1) + content;
}

} // namespace biorhythm
