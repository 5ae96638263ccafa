#pragma once

#include <string>

namespace biorhythm {

// One date as it was obtained, split into its three field texts and their
// single-precision values.
struct DateFields {
    std::string sourceText;
    std::string monthText;
    std::string dayText;
    std::string yearText;
    float month = 0;
    float day = 0;
    float year = 0;
};

} // namespace biorhythm
