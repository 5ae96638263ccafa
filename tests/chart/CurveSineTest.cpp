#include "chart/CurveSine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace biorhythm {
namespace {

// How the curves store a sine: the row offset in single precision.
float storedOffset(Extended sine)
{
    return static_cast<float>(100.0L - 88.0L * sine);
}

void expectSameOffset(float angle)
{
    const Extended expected = std::sin(static_cast<Extended>(angle));
    const Extended got = curveSine(angle);
    ASSERT_EQ(storedOffset(got), storedOffset(expected)) << "angle " << angle;
    // Never more than a few units of the last extended place apart.
    ASSERT_LT(std::fabs(got - expected), 1e-18L) << "angle " << angle;
}

TEST(CurveSine, StoresAsStdSinDoesAtTheEdgesOfEveryQuarterTurn)
{
    const float edges[] = {
        0.0F,
        -0.0F,
        1e-30F,
        0.785398F,
        0.7853982F,
        0.78539819F,
        31.999998F,
        32.0F,
        40.0F,
        -1.0F,
        -20.0F,
        std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::denorm_min(),
    };
    for (const float angle : edges) {
        SCOPED_TRACE(angle);
        const Extended expected = std::sin(static_cast<Extended>(angle));
        const Extended got = curveSine(angle);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(storedOffset(got), storedOffset(expected));
        }
    }
    // The floats nearest to each multiple of pi / 2 below 32, where the
    // reduced angle is smallest and its error counts most, and their
    // neighbours on either side.
    for (int quarters = 1; quarters <= 20; ++quarters) {
        const float nearest = static_cast<float>(quarters * 1.5707963267948966192L);
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(nearest);
        for (std::uint32_t step = bits - 64; step <= bits + 64; ++step) {
            expectSameOffset(std::bit_cast<float>(step));
        }
    }
}

// Every single-precision angle from a quarter turn to 32 radians was
// compared once, all of them alike; a sample of them is compared here on
// every build, so that another C library or compiler that breaks this shows.
TEST(CurveSine, StoresAsStdSinDoesForAnyAngleOfTheCurves)
{
    std::mt19937 generator(1987);
    const std::uint32_t first = std::bit_cast<std::uint32_t>(0.785F);
    const std::uint32_t last = std::bit_cast<std::uint32_t>(32.0F);
    std::uniform_int_distribution<std::uint32_t> anyAngle(first, last);
    for (int sample = 0; sample < 200000; ++sample) {
        expectSameOffset(std::bit_cast<float>(anyAngle(generator)));
    }
}

} // namespace
} // namespace biorhythm
