#pragma once

#include <ctime>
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

// The local calendar's date and time at `time`, as localtime gives it but
// safe from every thread (localtime_r, localtime_s on Windows).
std::tm localCalendarTime(std::time_t time);

// The MM-DD-YYYY text of a date.
std::string formatDateText(int month, int day, int year);

} // namespace biorhythm
