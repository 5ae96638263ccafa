#pragma once

namespace biorhythm {

// Where control continues after a ProgramFailure, in the order the targets
// can be armed. entryScreen is armed once the display works and while the
// birth date comes from the command line or "bio", so that a date from
// there that cannot be charted leads to the entry screen instead of the
// display message or the same text again. newDateScreen is armed only while
// a chart pass works on a date typed on the new-date screen, so that a date
// refused there asks for another and keeps the birth date.
enum class TrapTarget {
    displayFailureScreen,
    fileFallback,
    entryScreen,
    birthDatePrompt,
    newDateScreen,
};

class FailureTrap {
public:
    void arm(TrapTarget target) noexcept { armed_ = target; }
    TrapTarget armed() const noexcept { return armed_; }

private:
    TrapTarget armed_ = TrapTarget::displayFailureScreen;
};

} // namespace biorhythm
