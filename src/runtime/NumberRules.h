#pragma once

#include <cstdint>

namespace biorhythm {

// Every expression is worked out at this precision (x87 extended on x86-64).
using Extended = long double;

// Stores a value the way every program variable holds a number: rounded to
// the nearest single-precision float. A value that does not fit fails with
// overflow; underflow passes silently.
float storeSingle(Extended value);

// Turns a number into a 16-bit integer (an index, a loop bound, a coordinate,
// a column): nearest whole number, halves to the even neighbour,
// overflow outside -32768 to 32767.
std::int16_t toInt16(Extended value);

// The whole part of a number is its floor.
Extended wholePart(Extended value);

} // namespace biorhythm
