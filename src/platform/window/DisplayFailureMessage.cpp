/*
 * Words the lines for standard error about a display that would not open or went away. Both
 * messages take the displays from namedDisplays, so they quote them alike; only the failure
 * message adds the video driver.
 */
#include "platform/window/DisplayFailureMessage.h"

#include "platform/text/EscapedText.h"

namespace biorhythm {

namespace {

std::string setting(std::string_view name, const char* value)
{
    return std::string(name) + "=\"" + escapedText(value) + "\"";
}

// With both set the result reads DISPLAY="..." and WAYLAND_DISPLAY="...". A variable that is set
// but empty is still named, since only a null pointer counts as unset; the result is empty only
// when both are null.
std::string namedDisplays(const DisplaySettings& settings)
{
    std::string named;
    if (settings.display != nullptr) {
        named = setting("DISPLAY", settings.display);
    }
    if (settings.waylandDisplay != nullptr) {
        named += (named.empty() ? "" : " and ") + setting("WAYLAND_DISPLAY", settings.waylandDisplay);
    }
    return named;
}

std::string triedDisplays(const DisplaySettings& settings)
{
    std::string tried = namedDisplays(settings);
    if (tried.empty()) {
        tried = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else {
        tried = "tried " + tried;
    }
    if (settings.videoDriver != nullptr) {
        tried += ", with " + setting("SDL_VIDEODRIVER", settings.videoDriver);
    }
    return tried;
}

} // namespace

std::string displayFailureMessage(std::string_view reason, const DisplaySettings& settings)
{
    const std::string shownReason = reason.empty() ? std::string("no reason given") : escapedText(reason);
    return "biorhythm: cannot open a window: " + shownReason + " (" + triedDisplays(settings) + ")\n";
}

std::string displayLostMessage(const DisplaySettings& settings)
{
    // With no display named, the parentheses go too.
    const std::string named = namedDisplays(settings);
    return "biorhythm: the display went away" + (named.empty() ? std::string() : " (" + named + ")") + "\n";
}

} // namespace biorhythm
