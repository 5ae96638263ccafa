#pragma once

#include <optional>
#include <string>

namespace biorhythm {

// Today's date as MM-DD-YYYY from the local calendar, unless fixed (tests,
// the headless renderer).
class Clock {
public:
    Clock() = default;
    explicit Clock(std::string fixedToday) : fixedToday_(std::move(fixedToday)) {}
    std::string todayText() const;

private:
    std::optional<std::string> fixedToday_;
};

// The MM-DD-YYYY text of a date.
std::string formatDateText(int month, int day, int year);

} // namespace biorhythm
