#include "runtime/NumberRules.h"

#include "runtime/ProgramFailure.h"

#include <cmath>

namespace biorhythm {

float storeSingle(Extended value)
{
    if (!std::isfinite(value)) {
        throw ProgramFailure(FailureCode::overflow);
    }
    const float stored = static_cast<float>(value);
    if (!std::isfinite(stored)) {
        throw ProgramFailure(FailureCode::overflow);
    }
    return stored;
}

// Both conversions below lean on rint, which the compiler turns into one
// x87 instruction rounding in the current mode: the program never leaves the
// default, nearest with halves to even. The library floor and nearbyint, and
// the plain integer conversion of a long double, switch the rounding mode
// around every call, which costs more than the drawing they serve.

std::int16_t toInt16(Extended value)
{
    // NaN fails the comparison as well.
    if (!(value > -32769.0L && value < 32768.0L)) {
        throw ProgramFailure(FailureCode::overflow);
    }
    const Extended rounded = std::rint(value);
    if (rounded < -32768.0L || rounded > 32767.0L) {
        throw ProgramFailure(FailureCode::overflow);
    }
    // A whole number of 16 bits converts exactly through double.
    return static_cast<std::int16_t>(static_cast<double>(rounded));
}

Extended wholePart(Extended value)
{
    const Extended nearest = std::rint(value);
    return nearest > value ? nearest - 1 : nearest;
}

} // namespace biorhythm
