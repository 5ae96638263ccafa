#include "chart/CurveSine.h"

#include <array>
#include <limits>

namespace biorhythm {

namespace {

constexpr Extended quarterTurn = 0.785398163397448309615660845819875721L;
// Beyond this the quarter turns no longer multiply the parts of pi / 2
// exactly; the curves' angles stay below 17.
constexpr Extended largestReduced = 1048576;
constexpr Extended quartersPerRadian = 0.636619772367581343075535053490057448L;
// pi / 2 in parts of 33 bits each and the rest, so that a whole number of
// quarter turns below 2^21 times each of the first three is exact.
constexpr Extended halfPiFirst = 1.57079632673412561417e+00L;
constexpr Extended halfPiSecond = 6.07710050630396597660e-11L;
constexpr Extended halfPiThird = 2.02226624871116645580e-21L;
constexpr Extended halfPiRest = 8.47842766036889956997e-32L;

// The Taylor series within a quarter turn, to well below the last place of
// extended precision: (-1)^n / (2n + 1)! from n = 1, and (-1)^n / (2n)!.
constexpr std::array<Extended, 11> sineTerms = {
    -1.666666666666666666666666666667e-1L,  8.333333333333333333333333333333e-3L,
    -1.984126984126984126984126984127e-4L,  2.755731922398589065255731922399e-6L,
    -2.505210838544171877505210838544e-8L,  1.605904383682161459939237717015e-10L,
    -7.647163731819816475901131985788e-13L, 2.811457254345520763198945583010e-15L,
    -8.220635246624329716955981236872e-18L, 1.957294106339126123084757437351e-20L,
    -3.868170170630684037716911931523e-23L,
};
constexpr std::array<Extended, 12> cosineTerms = {
    -5.000000000000000000000000000000e-1L,  4.166666666666666666666666666667e-2L,
    -1.388888888888888888888888888889e-3L,  2.480158730158730158730158730159e-5L,
    -2.755731922398589065255731922399e-7L,  2.087675698786809897921009032120e-9L,
    -1.147074559772972471385169797868e-11L, 4.779477332387385297438207491118e-14L,
    -1.561920696858622646221636435006e-16L, 4.110317623312164858477990618436e-19L,
    -8.896791392450573286748897442502e-22L, 1.611737571096118349048713304801e-24L,
};

template <std::size_t count>
Extended series(const std::array<Extended, count>& terms, Extended square)
{
    Extended sum = terms[count - 1];
    for (std::size_t index = count - 1; index-- > 0;) {
        sum = terms[index] + square * sum;
    }
    return sum;
}

Extended sineWithinQuarterTurn(Extended x)
{
    const Extended square = x * x;
    return x + x * square * series(sineTerms, square);
}

Extended cosineWithinQuarterTurn(Extended x)
{
    const Extended square = x * x;
    return 1.0L + square * series(cosineTerms, square);
}

} // namespace

Extended curveSine(float angle)
{
    const Extended x = angle;
    if (!(x >= -largestReduced && x <= largestReduced)) {
        return std::numeric_limits<Extended>::quiet_NaN();
    }
    if (x < 0) {
        return -curveSine(-angle);
    }
    if (x <= quarterTurn) {
        return sineWithinQuarterTurn(x);
    }
    const int quarters = static_cast<int>(x * quartersPerRadian + 0.5L);
    const auto turns = static_cast<Extended>(quarters);
    Extended reduced = x - turns * halfPiFirst;
    reduced -= turns * halfPiSecond;
    reduced -= turns * halfPiThird;
    reduced -= turns * halfPiRest;
    switch (quarters % 4) {
    case 0:
        return sineWithinQuarterTurn(reduced);
    case 1:
        return cosineWithinQuarterTurn(reduced);
    case 2:
        return -sineWithinQuarterTurn(reduced);
    default:
        return -cosineWithinQuarterTurn(reduced);
    }
}

} // namespace biorhythm
