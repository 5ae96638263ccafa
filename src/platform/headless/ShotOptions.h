#pragma once

#include "platform/screen/PaletteChoice.h"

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

// biorhythm-shot [--keys TEXT] [--today DATE] [--scale N] [--aspect] [--palette ega|high-contrast]
//                [--bio-file FILE] --out FILE.png [--] [ARGUMENT ...]
// Each option with a value takes it as the next argument or after an "="
// (--out=FILE.png).
struct ShotOptions {
    static constexpr int largestScale = 8;
    // The path that stands for standard output.
    static constexpr const char* standardOutputPath = "-";

    std::string keyScript;
    // As given: the program's own date reading decides what it means.
    std::optional<std::string> today;
    std::string outputPath;
    // Read for the birth date where the program's arguments give none and
    // no "bio" is in the current directory, as the window reads the birth
    // date it remembers; never read unless given.
    std::optional<std::string> bioFile;
    std::vector<std::string> programArguments;
    // Every screen pixel becomes scale x scale pixels (after the stretch to
    // 4:3 when aspect is set).
    int scale = 1;
    bool aspect = false;
    // The colours the screen's colour numbers are written in.
    PaletteChoice palette = PaletteChoice::ega;
    bool helpRequested = false;
    // Only as the whole command line; anywhere else it is an unknown option.
    bool versionRequested = false;

    bool writesToStandardOutput() const { return outputPath == standardOutputPath; }
};

// Raises ShotOptionError with a one-line message naming what is wrong.
ShotOptions parseShotOptions(std::span<const char* const> arguments);

inline constexpr const char* shotUsage =
    "usage: biorhythm-shot [--keys TEXT] [--today DATE] [--scale N] [--aspect]\n"
    "                      [--palette ega|high-contrast] [--bio-file FILE] --out FILE.png\n"
    "                      [--] [ARGUMENT ...]";

} // namespace biorhythm
