#pragma once

#include "runtime/NumberRules.h"

namespace biorhythm {

// The sine of a curve's angle at extended precision, for the curves' own
// range of angles (single-precision values below 32 radians) several times
// faster than std::sin and never different once the result is stored in
// single precision the way the curves store it. std::sin reduces every
// angle beyond a quarter turn with its multi-precision routine; here the
// quarter turns are taken off with pi / 2 in four parts, each multiple of
// the first three exact. Any other angle goes to std::sin as it is.
Extended curveSine(float angle);

} // namespace biorhythm
