#pragma once

#include <array>
#include <string>

namespace biorhythm {

// Month names and lengths: index 1 to 12 the months of a common year, 0 the
// December before and 13 the January after; 14 to 27 the same for a leap year.
struct MonthTable {
    static constexpr int size = 28;
    static constexpr int leapOffset = 14;
    std::array<std::string, size> monthName{};
    std::array<float, size> monthLength{};
};

} // namespace biorhythm
