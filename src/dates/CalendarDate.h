#pragma once

namespace biorhythm {

// A date as the day counting sees it: three single-precision whole numbers.
struct CalendarDate {
    float year = 0;
    float month = 0;
    float day = 0;
};

} // namespace biorhythm
