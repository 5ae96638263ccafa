#pragma once

#include "app/ProgramState.h"
#include "dates/CalendarDate.h"
#include "dates/DayCounting.h"

#include <gtest/gtest.h>

namespace biorhythm::testSupport {

// A program state with the month table loaded, as the driver leaves it
// before the days are counted.
class LoadedMonthTable {
protected:
    LoadedMonthTable() { loadMonthTable(state.calendarData, state.monthTable); }

    void setDates(const CalendarDate& birth, const CalendarDate& chart)
    {
        assign(state.birthDate, birth);
        assign(state.chartDate, chart);
    }

    ProgramState state;

private:
    static void assign(DateFields& fields, const CalendarDate& date)
    {
        fields.year = date.year;
        fields.month = date.month;
        fields.day = date.day;
    }
};

} // namespace biorhythm::testSupport
