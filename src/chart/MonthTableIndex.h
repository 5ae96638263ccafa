#pragma once

#include "dates/MonthTable.h"
#include "runtime/NumberRules.h"
#include "runtime/ProgramFailure.h"

#include <cstddef>
#include <cstdint>

namespace biorhythm {

// The table entry a real month index names. The date checks keep every month
// index of a chart inside the table; one that still falls outside is refused
// with invalidArgument rather than read from beyond the table.
inline std::size_t monthTableIndex(Extended index)
{
    const std::int16_t whole = toInt16(index);
    if (whole < 0 || whole >= MonthTable::size) {
        throw ProgramFailure(FailureCode::invalidArgument);
    }
    return static_cast<std::size_t>(whole);
}

} // namespace biorhythm
