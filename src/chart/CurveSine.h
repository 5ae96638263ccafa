#pragma once

#include "runtime/NumberRules.h"

namespace biorhythm {

// The sine of a curve's angle at extended precision, without the C maths
// library: the quarter turns are taken off with pi / 2 in four parts, then
// the Taylor series within a quarter turn. For every single-precision angle
// the curves can draw (they stay below 17 radians) the result stored in
// single precision the way the curves store it is exactly std::sin's
// (bench/CurveSineCheck.cpp compares every angle up to 32). Beyond 2^20
// radians, and for an angle that is not a number, it is not a number.
Extended curveSine(float angle);

} // namespace biorhythm
