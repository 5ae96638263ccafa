#pragma once

#include "dates/CalendarData.h"
#include "dates/CalendarDate.h"
#include "dates/DateFields.h"
#include "dates/DayCounting.h"
#include "dates/MonthTable.h"

#include <gtest/gtest.h>

namespace biorhythm::testSupport {

// The two dates, the month table loaded from the calendar list and the
// counts worked out from them, as the driver holds them.
struct CountedDates {
    CalendarData calendarData;
    MonthTable monthTable = loadMonthTable(calendarData);
    DateFields birthDate;
    DateFields chartDate;
    float daysLived = 0;
    float referenceDayCount = 0;
};

// The dates with the month table loaded, as the driver leaves them before
// the days are counted.
class LoadedMonthTable {
protected:
    void setDates(const CalendarDate& birth, const CalendarDate& chart)
    {
        assign(state.birthDate, birth);
        assign(state.chartDate, chart);
    }

    // Counts the days of the dates set.
    void computeCounts()
    {
        const DayCounts counts = computeDayCounts(state.monthTable, state.birthDate, state.chartDate);
        state.daysLived = counts.daysLived;
        state.referenceDayCount = counts.referenceDayCount;
    }

    CountedDates state;

private:
    static void assign(DateFields& fields, const CalendarDate& date)
    {
        fields.year = date.year;
        fields.month = date.month;
        fields.day = date.day;
    }
};

} // namespace biorhythm::testSupport
