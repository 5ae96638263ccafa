#include "app/FixedToday.h"

#include "dates/DateRefusal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biorhythm {
namespace {

// Any way the program reads a chart date names the same day, as a clock
// would write it.
TEST(FixedToday, ReadsADateAsTheProgramDoes)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"03-15-1987", "03-15-1987"}, {"3-15-87", "03-15-1987"},    {"3/15/87", "03-15-1987"},
        {"3 15 1987", "03-15-1987"},  {"12.31.2024", "12-31-2024"}, {"2-29-2000", "02-29-2000"},
        {"1-1-100", "01-01-0100"},    {"12-31-9999", "12-31-9999"},
    };
    for (const auto& [given, today] : cases) {
        EXPECT_EQ(fixedTodayText(given), today) << given;
    }
}

// What the program would refuse to chart is refused with its own reason,
// as the chart date.
TEST(FixedToday, RefusesWhatTheProgramWouldRefuse)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "it does not hold a month, a day and a year"},
        {"3-15", "it does not hold a month, a day and a year"},
        {"13-1-1987", "there is no month 13"},
        {"2-29-1900", "February 1900 has 28 days"},
        {"2-30-1987", "February 1987 has 28 days"},
        {"1-0-1987", "there is no day 0"},
        {"1-1-99.5", "the year is not a whole number"},
        {"1-1-10000", "year 10000 is beyond 9999"},
    };
    for (const auto& [given, reason] : cases) {
        try {
            const std::string today = fixedTodayText(given);
            ADD_FAILURE() << "\"" << given << "\" taken as " << today;
        } catch (const DateRefused& refused) {
            EXPECT_EQ(refused.refusal(), (DateRefusal{DateRole::chart, given, reason})) << given;
        }
    }
}

} // namespace
} // namespace biorhythm
