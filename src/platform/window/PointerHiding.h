#pragma once

#include <chrono>
#include <optional>

namespace biorhythm {

// When the mouse pointer shows over the window: for two seconds after it
// last moved, and never in full screen until it moves there, as the
// emulators' front ends do, so that it does not sit over the chart.
class PointerHiding {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds stillTime{2};

    // The window opens; `fullScreen` hides the pointer at once.
    void opened(bool fullScreen, Clock::time_point now);
    void moved(Clock::time_point now);
    // Full screen was entered (hides the pointer until it moves) or left.
    void fullScreenChanged(bool fullScreen, Clock::time_point now);

    bool shown(Clock::time_point now) const { return hideAt_ && now < *hideAt_; }
    // When shown() changes next, if it does without the pointer moving.
    std::optional<Clock::time_point> nextChange(Clock::time_point now) const;

private:
    std::optional<Clock::time_point> hideAt_;
};

} // namespace biorhythm
