/*
 * Checks the conversions from Extended to 16-bit integers and to single precision, and the whole
 * part of a number. Results are compared directly, while values that do not fit go through
 * failureOf(), which must yield the overflow code.
 */
#include "runtime/NumberRules.h"
#include "runtime/ProgramFailure.h"
#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace biorhythm {
namespace {

// A half goes to the even neighbour: 1.5 and 2.5 both give 2. -32768.5 therefore becomes -32768
// and still fits.
TEST(NumberRules, SixteenBitConversionRoundsHalvesToEven)
{
    struct Case {
        Extended value;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{0.5L, 0},
                                           {1.5L, 2},
                                           {2.5L, 2},
                                           {-0.5L, 0},
                                           {-1.5L, -2},
                                           {25.5L, 26},
                                           {24.5L, 24},
                                           {48.4999L, 48},
                                           {153.0546L, 153},
                                           {32767.4L, 32767},
                                           {-32768.5L, -32768}}) {
        EXPECT_EQ(toInt16(c.value), c.expected) << static_cast<double>(c.value);
    }
}

// The range applies to the rounded value: 32767.5 rounds to 32768 and -32768.51 to -32769, both
// just outside. Infinity and NaN count as overflow too.
TEST(NumberRules, SixteenBitConversionFailsOutsideItsRange)
{
    for (const Extended value : {32767.5L, 32768.0L, -32768.51L, 1e30L, std::numeric_limits<Extended>::infinity(),
                                 std::numeric_limits<Extended>::quiet_NaN()}) {
        EXPECT_EQ(testSupport::failureOf([&] { toInt16(value); }), FailureCode::overflow) << static_cast<double>(value);
    }
}

TEST(NumberRules, StoringRoundsToSingleAndFailsOnOverflowOnly)
{
    // 16777217 is 2^24 + 1, halfway between two neighbouring singles, and goes to the even one.
    EXPECT_EQ(storeSingle(16777217.0L), 16777216.0f);
    EXPECT_EQ(storeSingle(0.1L), 0.1f);
    EXPECT_EQ(storeSingle(3.4e38L), 3.4e38f);
    EXPECT_EQ(storeSingle(1e-50L), 0.0f); // underflow passes silently
    EXPECT_EQ(testSupport::failureOf([] { storeSingle(1e39L); }), FailureCode::overflow);
    EXPECT_EQ(testSupport::failureOf([] { storeSingle(-1e39L); }), FailureCode::overflow);
    EXPECT_EQ(testSupport::failureOf([] { storeSingle(std::numeric_limits<Extended>::quiet_NaN()); }),
              FailureCode::overflow);
}

TEST(NumberRules, WholePartIsTheFloor)
{
    // Negative fractions go down, so -0.25 gives -1. 1e19 and -1e25 lie beyond a signed 64-bit
    // integer, so a conversion through one would not do.
    for (const Extended value : {0.0L, 0.25L, -0.25L, 7.0L, -7.0L, 434.478L, -1e5L - 0.5L, 1e19L + 0.5L, -1e25L,
                                 9007199254740993.0L, -4611686018427387904.5L}) {
        EXPECT_EQ(wholePart(value), std::floor(value)) << static_cast<double>(value);
    }
}

} // namespace
} // namespace biorhythm
