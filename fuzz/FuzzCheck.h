#pragma once

#include "runtime/ProgramFailure.h"
#include "support/FailureCode.h"

#include <cstdio>
#include <cstdlib>

namespace biorhythm::fuzzing {

// A broken property ends the process the way a crash does, so that libFuzzer
// keeps the input that broke it and names the property.
inline void require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// The failure code an action raised, or nothing when it ran through. Any
// other exception escapes and so counts as a crash.
using testSupport::failureOf;

} // namespace biorhythm::fuzzing
