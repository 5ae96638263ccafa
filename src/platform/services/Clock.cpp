#include "platform/services/Clock.h"

#include <cstdio>
#include <ctime>

namespace biorhythm {

std::string formatDateText(int month, int day, int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

std::string Clock::todayText() const
{
    if (fixedToday_) {
        return *fixedToday_;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return formatDateText(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

} // namespace biorhythm
