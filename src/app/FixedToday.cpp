#include "app/FixedToday.h"

#include "dates/CalendarData.h"
#include "dates/DateChecks.h"
#include "dates/DateFields.h"
#include "dates/DateParsing.h"
#include "platform/services/Clock.h"

namespace biorhythm {

std::string fixedTodayText(std::string_view dateText)
{
    // The chart date's own path through the program: scan, century rule,
    // conversion and the checks, beside a birth date that passes them all.
    DateFields birth{.sourceText = "1-1-1900", .monthText = "1", .dayText = "1", .yearText = "1900"};
    DateFields chart;
    chart.sourceText = dateText;
    // Only an empty chart text takes today's text: an empty one here stays
    // empty and is refused as the scan refuses it.
    parseDates(birth, chart, dateText, false);
    CalendarData calendarData;
    refuseUnusableDates(loadMonthTable(calendarData), birth, chart);
    return formatDateText(static_cast<int>(chart.month), static_cast<int>(chart.day), static_cast<int>(chart.year));
}

} // namespace biorhythm
