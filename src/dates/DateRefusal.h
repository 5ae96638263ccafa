#pragma once

#include "runtime/ProgramFailure.h"

#include <string>
#include <utility>

namespace biorhythm {

enum class DateRole { birth, chart };

// Why a date cannot be charted, for a person: which date, its text as
// given, and the reason in plain words ("there is no month 13").
struct DateRefusal {
    DateRole role = DateRole::chart;
    std::string text;
    std::string reason;
    friend bool operator==(const DateRefusal&, const DateRefusal&) = default;
};

// A date refused: a failure the trap takes like any other, with its code,
// that also carries what to tell the user.
class DateRefused : public ProgramFailure {
public:
    DateRefused(FailureCode code, DateRefusal refusal) : ProgramFailure(code), refusal_(std::move(refusal)) {}
    const DateRefusal& refusal() const noexcept { return refusal_; }

private:
    DateRefusal refusal_;
};

} // namespace biorhythm
