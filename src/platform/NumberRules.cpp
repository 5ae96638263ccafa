#include "platform/NumberRules.h"

#include "platform/ProgramFailure.h"

#include <cfenv>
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

std::int16_t toInt16(Extended value)
{
    if (!std::isfinite(value)) {
        throw ProgramFailure(FailureCode::overflow);
    }
    // The default floating-point environment rounds to nearest, ties to even.
    const Extended rounded = std::nearbyintl(value);
    if (rounded < -32768.0L || rounded > 32767.0L) {
        throw ProgramFailure(FailureCode::overflow);
    }
    return static_cast<std::int16_t>(rounded);
}

Extended wholePart(Extended value)
{
    // The library floor of long double is slow, and day counting asks for it
    // on every leap-year test; within 2^62 the integer conversion is exact.
    constexpr Extended exactLimit = 4611686018427387904.0L;
    if (!(value > -exactLimit && value < exactLimit)) {
        return std::floor(value);
    }
    const auto truncated = static_cast<long long>(value);
    const auto whole = static_cast<Extended>(truncated);
    return whole > value ? whole - 1 : whole;
}

} // namespace biorhythm
