#pragma once

#include "platform/window/NoticeBand.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace biorhythm {

// What the window's title and, in full screen, its notice band say, from
// moment to moment: for two seconds what a window key just did, else the
// reason a date was refused until the program reads its next key, else,
// in the title only, the help key for the first seconds of a run, else
// nothing (the window's own name).
class WindowNotices {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds toldTime{2};
    static constexpr std::chrono::seconds hintTime{5};

    // The title's hint until hintTime after `now`.
    void start(std::string hint, Clock::time_point now);
    // `reason` stands until a key beyond the `keysRead` keys the program
    // had taken by then is read.
    void refuse(std::string reason, std::uint64_t keysRead);
    // The program has taken `keysRead` keys so far.
    void keysRead(std::uint64_t keysRead);
    // What a window key did, for toldTime from `now`.
    void tell(std::string title, BandText band, Clock::time_point now);
    // Takes away what is due to go by `now`.
    void expire(Clock::time_point now);

    // Empty for the window's own name.
    std::string title() const;
    // Empty text for no band.
    BandText band() const;
    // When expire() next has something to take away.
    std::optional<Clock::time_point> nextChange() const;

private:
    struct Told {
        std::string title;
        BandText band;
        Clock::time_point until;
    };
    struct Hint {
        std::string title;
        Clock::time_point until;
    };
    struct Refusal {
        std::string reason;
        std::uint64_t keysRead = 0;
    };
    std::optional<Told> told_;
    std::optional<Refusal> refusal_;
    std::optional<Hint> hint_;
};

} // namespace biorhythm
