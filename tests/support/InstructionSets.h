#pragma once

#include "platform/deflate/InstructionSet.h"

#include <gtest/gtest.h>

namespace biorhythm::deflate::testing {

// Both instruction sets where this processor has them, for typed tests.
template <InstructionSet value>
struct InstructionSetType {
    static constexpr InstructionSet instructions = value;
};
#if defined(__SSE2__)
using InstructionSets =
    ::testing::Types<InstructionSetType<InstructionSet::portable>, InstructionSetType<InstructionSet::sse2>>;
#else
using InstructionSets = ::testing::Types<InstructionSetType<InstructionSet::portable>>;
#endif

} // namespace biorhythm::deflate::testing
