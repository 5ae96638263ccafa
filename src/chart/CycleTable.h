#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace biorhythm {

// One biorhythm cycle: how the legend names it and how its curve looks.
struct Cycle {
    std::string_view caption;
    float lengthDays = 0;
    std::uint16_t lineStyle = 0xFFFF;
    int legendColour = 0;
    int curveColour = 0;
};

using CycleTable = std::array<Cycle, 3>;

// Drawing order of the curves and top-to-bottom order of the legend; a later
// curve overdraws an earlier one where they cross.
inline constexpr CycleTable cycleTable{{
    {"Physical", 23, 0xFF00, 1, 9},
    {"Intellectual", 33, 0x7070, 2, 10},
    {"Emotional", 28, 0x3333, 4, 12},
}};

} // namespace biorhythm
