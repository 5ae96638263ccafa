#include "chart/CurveSine.h"

#include <cmath>

namespace biorhythm {

namespace {

constexpr Extended quarterTurn = 0.785398163397448309615660845819875721L;
constexpr Extended largestReduced = 32;
constexpr Extended quartersPerRadian = 0.636619772367581343075535053490057448L;
// pi / 2 in parts of 33 bits each and the rest, so that a whole number of
// quarter turns below 2^31 times each of the first three is exact.
constexpr Extended halfPiFirst = 1.57079632673412561417e+00L;
constexpr Extended halfPiSecond = 6.07710050630396597660e-11L;
constexpr Extended halfPiThird = 2.02226624871116645580e-21L;
constexpr Extended halfPiRest = 8.47842766036889956997e-32L;

} // namespace

Extended curveSine(float angle)
{
    const Extended x = angle;
    if (!(x > quarterTurn && x < largestReduced)) {
        return std::sin(x);
    }
    const int quarters = static_cast<int>(x * quartersPerRadian + 0.5L);
    const auto turns = static_cast<Extended>(quarters);
    Extended reduced = x - turns * halfPiFirst;
    reduced -= turns * halfPiSecond;
    reduced -= turns * halfPiThird;
    reduced -= turns * halfPiRest;
    switch (quarters % 4) {
    case 0:
        return std::sin(reduced);
    case 1:
        return std::cos(reduced);
    case 2:
        return -std::sin(reduced);
    default:
        return -std::cos(reduced);
    }
}

} // namespace biorhythm
