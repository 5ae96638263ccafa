/*
 * Answers questions about SDL's video drivers by comparing names without regard to case. The
 * answers rest on the arguments alone: no state is kept and SDL is not asked.
 */
#include "platform/window/VideoDriverChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace biorhythm {

namespace {

constexpr std::array<std::string_view, 2> invisibleDrivers{"offscreen", "dummy"};
constexpr std::array<std::string_view, 4> driversWithOwnPixels{"x11", "windows", "offscreen", "dummy"};

bool sameNameIgnoringCase(std::string_view first, std::string_view second)
{
    // std::tolower is undefined for negative values other than EOF, hence the casts.
    return std::ranges::equal(first, second, [](char left, char right) {
        return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
    });
}

bool listNames(std::string_view list, std::string_view name)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // Without a comma, substr takes the whole rest, so the last name is compared too. In
        // "x11,dummy" the comma is at 3; removing 4 characters leaves "dummy".
        if (sameNameIgnoringCase(list.substr(0, comma), name)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

bool showsNothing(std::string_view driverName, std::string_view requestedDrivers)
{
    const bool invisible = std::ranges::any_of(invisibleDrivers, [driverName](std::string_view invisibleName) {
        return sameNameIgnoringCase(driverName, invisibleName);
    });
    // "dummy" shows nothing when the request is empty, but counts as a display when the request is
    // "x11,DUMMY".
    return invisible && !listNames(requestedDrivers, driverName);
}

bool hasOwnWindowPixels(std::string_view driverName)
{
    return std::ranges::any_of(driversWithOwnPixels, [driverName](std::string_view ownName) {
        return sameNameIgnoringCase(driverName, ownName);
    });
}

bool mayStartWayland(std::string_view requestedDrivers, std::string_view xDisplay)
{
    if (requestedDrivers.empty()) {
        return xDisplay.empty();
    }
    return listNames(requestedDrivers, "wayland");
}

} // namespace biorhythm
