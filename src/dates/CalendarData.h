#pragma once

#include "dates/MonthTable.h"
#include "runtime/NumberRules.h"

#include <string>

namespace biorhythm {

// The fixed list of calendar texts (weekday initials from Saturday, the
// marker "month", then 28 month name and length pairs), read through one
// shared cursor.
class CalendarData {
public:
    static constexpr int itemCount = 64;

    void restart() noexcept { cursor_ = 0; }
    // The item under the cursor; noItemLeft past the last item.
    std::string readText();
    // The item under the cursor as a number; noItemLeft past the end,
    // notANumber when it holds no number.
    Extended readNumber();
    int cursor() const noexcept { return cursor_; }

private:
    int cursor_ = 0;
};

// The month table as the list holds it; leaves the cursor past the last item.
MonthTable loadMonthTable(CalendarData& calendarData);

} // namespace biorhythm
