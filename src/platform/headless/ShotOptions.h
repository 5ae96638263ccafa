#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace biorhythm {

class ShotOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// biorhythm-shot [--keys TEXT] [--today MM-DD-YYYY] --out FILE.png [--] [ARGUMENT ...]
struct ShotOptions {
    std::string keyScript;
    std::optional<std::string> today;
    std::string outputPath;
    std::vector<std::string> programArguments;
    bool helpRequested = false;
    // Only as the whole command line; anywhere else it is an unknown option.
    bool versionRequested = false;
};

// Raises ShotOptionError with a one-line message naming what is wrong.
ShotOptions parseShotOptions(std::span<const char* const> arguments);

inline constexpr const char* shotUsage =
    "usage: biorhythm-shot [--keys TEXT] [--today MM-DD-YYYY] --out FILE.png [--] [ARGUMENT ...]";

} // namespace biorhythm
