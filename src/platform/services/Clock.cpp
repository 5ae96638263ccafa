#include "platform/services/Clock.h"

#include <cstddef>
#include <ctime>
#include <string>

namespace biorhythm {

namespace {

// A number as "%0*d" writes it: a minus sign, then the digits padded with
// zeros to the width counting the sign.
void appendPadded(std::string& text, int value, std::size_t width)
{
    const auto magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    const std::string digits = std::to_string(magnitude);
    const std::size_t signWidth = value < 0 ? std::size_t{1} : std::size_t{0};
    if (value < 0) {
        text += '-';
    }
    text.append(width > digits.size() + signWidth ? width - digits.size() - signWidth : 0, '0');
    text += digits;
}

} // namespace

std::string formatDateText(int month, int day, int year)
{
    std::string text;
    appendPadded(text, month, 2);
    text += '-';
    appendPadded(text, day, 2);
    text += '-';
    appendPadded(text, year, 4);
    // The length a 16-byte buffer would hold, for numbers no date has.
    constexpr std::size_t longestText = 15;
    return text.substr(0, longestText);
}

std::tm localCalendarTime(std::time_t time)
{
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    return local;
}

std::string Clock::todayText() const
{
    if (fixedToday_) {
        return *fixedToday_;
    }
    const std::tm local = localCalendarTime(std::time(nullptr));
    return formatDateText(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

} // namespace biorhythm
