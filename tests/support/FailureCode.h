#pragma once

#include "runtime/ProgramFailure.h"

#include <optional>
#include <ostream>

namespace biorhythm {

// Lets test messages show a failure code as its number.
inline void PrintTo(FailureCode code, std::ostream* stream)
{
    *stream << "code " << static_cast<int>(code);
}

namespace testSupport {

// The failure code an action raised, or nothing when it ran through.
template <typename Action>
std::optional<FailureCode> failureOf(Action&& action)
{
    try {
        action();
    } catch (const ProgramFailure& failure) {
        return failure.code();
    }
    return std::nullopt;
}

} // namespace testSupport
} // namespace biorhythm
