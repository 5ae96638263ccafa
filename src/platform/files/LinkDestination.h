#pragma once

#include <optional>
#include <string>

namespace biorhythm {

// The path the symbolic link at `link` names, a relative one taken from the
// link's own folder as the system takes it; none where `link` is no link or
// cannot be read. One step only: the caller bounds the chain.
std::optional<std::string> linkDestination(const std::string& link);

} // namespace biorhythm
