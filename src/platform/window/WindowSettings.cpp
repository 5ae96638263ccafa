/*
 * Writes the window's settings as NAME=VALUE lines, reads them back, and judges whether a saved
 * place can still be used. The setting names and scaling words come from the same constants in
 * both directions. Parsing is all or nothing: the first faulty line drops what was read before it
 * and gives the defaults with a message. Whether a place lies on a desktop is not the parser's
 * concern but restoredWindowPlace()'s.
 */
#include "platform/window/WindowSettings.h"

#include "platform/text/EscapedText.h"

#include <array>
#include <utility>

namespace biorhythm {

namespace {

constexpr std::string_view scalingName = "scaling";
constexpr std::string_view fullScreenName = "full-screen";
constexpr std::string_view windowSizeName = "window-size";
constexpr std::string_view windowPlaceName = "window-place";
// No desktop is larger; a larger number is not one the program wrote.
constexpr int largestCoordinate = 1 << 20;
constexpr std::string_view paletteName = "palette";

constexpr std::array<std::pair<ScalingMode, std::string_view>, 3> scalingWords = {{
    {ScalingMode::sharp, "sharp"},
    {ScalingMode::wholeRows, "whole-rows"},
    {ScalingMode::wholePixels, "whole-pixels"},
}};

std::string_view trimmed(std::string_view text)
{
    // The carriage return is among the blanks so that lines ending in CR LF read the same as those
    // ending in LF.
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<ScalingMode> scalingFromWord(std::string_view word)
{
    for (const auto& [mode, modeWord] : scalingWords) {
        if (modeWord == word) {
            return mode;
        }
    }
    return std::nullopt;
}

std::optional<bool> answerFromWord(std::string_view word)
{
    if (word == "yes") {
        return true;
    }
    if (word == "no") {
        return false;
    }
    return std::nullopt;
}

// A whole number from -largestCoordinate to largestCoordinate, all of `text`.
std::optional<int> coordinateFromText(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    // The largest coordinate, 1048576, has seven digits. Refusing longer text first keeps the sum
    // below at 9999999 or less, so it cannot overflow an int. Leading zeros count as digits here,
    // and a lone "-" is refused as empty.
    if (text.empty() || text.size() > 7) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    if (value > largestCoordinate) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// "A<separator>B", as two coordinates.
std::optional<std::pair<int, int>> coordinatePair(std::string_view text, char separator)
{
    // Splits at the first separator, so a second one lands in the second number and is refused
    // there: "640x480x2" leaves "480x2". Blanks around the separator are refused in the same way.
    const std::size_t split = text.find(separator);
    if (split == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> first = coordinateFromText(text.substr(0, split));
    const std::optional<int> second = coordinateFromText(text.substr(split + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair{*first, *second};
}

std::string quoted(std::string_view text)
{
    return "\"" + escapedText(text) + "\"";
}

} // namespace

std::string_view scalingModeWord(ScalingMode mode)
{
    for (const auto& [known, word] : scalingWords) {
        if (known == mode) {
            return word;
        }
    }
    // A mode that is not in the table is written as sharp, so that the line can still be read
    // back.
    return scalingWords.front().second;
}

std::string_view scalingModeTitle(ScalingMode mode)
{
    switch (mode) {
    case ScalingMode::wholeRows:
        return "Scaling: whole rows";
    case ScalingMode::wholePixels:
        return "Scaling: whole pixels";
    case ScalingMode::sharp:
        break;
    }
    return "Scaling: sharp 4:3";
}

std::optional<PixelRectangle> restoredWindowPlace(const std::optional<PixelRectangle>& saved,
                                                  const std::vector<PixelRectangle>& usableDesktops)
{
    // Smaller than the window lets itself be made, the size is not one the
    // program kept, and the window would open as a speck.
    const PixelSize smallest = minimumWindowSize(shownScreenSize);
    // The least size here is 160 x 120, a quarter of the screen each way.
    if (!saved || saved->width < smallest.width || saved->height < smallest.height) {
        return std::nullopt;
    }
    for (const PixelRectangle& desktop : usableDesktops) {
        // The whole window has to lie on a single desktop; one that spans two is refused. On a
        // desktop 1920 wide at 0, a window 1280 wide saved at x = 800 would end at 2080, so it is
        // not restored. Touching the edge is allowed.
        if (saved->x >= desktop.x && saved->y >= desktop.y && saved->x + saved->width <= desktop.x + desktop.width
            && saved->y + saved->height <= desktop.y + desktop.height) {
            return saved;
        }
    }
    return std::nullopt;
}

std::string_view paletteTitle(PaletteChoice palette)
{
    return palette == PaletteChoice::highContrast ? "Palette: high contrast" : "Palette: EGA";
}

std::string formatWindowSettings(const WindowSettings& settings)
{
    std::string text = "# The window's settings, written by biorhythm as they change.\n";
    text += std::string(scalingName) + "=" + std::string(scalingModeWord(settings.scaling)) + "\n";
    text += std::string(fullScreenName) + "=" + (settings.fullScreen ? "yes" : "no") + "\n";
    text += std::string(paletteName) + "=" + std::string(paletteChoiceWord(settings.palette)) + "\n";
    // Size and place are written together or not at all, as the parser uses them only as a pair.
    if (const std::optional<PixelRectangle>& place = settings.windowPlace) {
        text += std::string(windowSizeName) + "=" + std::to_string(place->width) + "x" + std::to_string(place->height)
                + "\n";
        text += std::string(windowPlaceName) + "=" + std::to_string(place->x) + "," + std::to_string(place->y) + "\n";
    }
    return text;
}

ParsedWindowSettings parseWindowSettings(std::string_view text)
{
    WindowSettings settings;
    std::optional<std::pair<int, int>> size;
    std::optional<std::pair<int, int>> place;
    int lineNumber = 0;
    // Holds the line number by reference, so the message names the line being read at the time of
    // the call. The settings it returns are the defaults, not those gathered so far.
    const auto fault = [&lineNumber](const std::string& what) {
        return ParsedWindowSettings{.settings = {}, .fault = "line " + std::to_string(lineNumber) + ": " + what};
    };
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so that the number matches the line
        // in the file.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack its newline: `end` is then npos, the line is all that was left,
        // and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Only the first equals sign divides the line; a later one belongs to the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fault(quoted(line) + " is not NAME=VALUE");
        }
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (name == scalingName) {
            const std::optional<ScalingMode> mode = scalingFromWord(value);
            if (!mode) {
                return fault("scaling is " + quoted(value) + ", not sharp, whole-rows or whole-pixels");
            }
            // A name given twice is no fault: the later line wins.
            settings.scaling = *mode;
        } else if (name == fullScreenName) {
            const std::optional<bool> answer = answerFromWord(value);
            if (!answer) {
                return fault("full-screen is " + quoted(value) + ", not yes or no");
            }
            settings.fullScreen = *answer;
        } else if (name == windowSizeName) {
            size = coordinatePair(value, 'x');
            // coordinateFromText() lets zero and negative numbers through, which a place needs, so
            // a size has to rule them out itself.
            if (!size || size->first <= 0 || size->second <= 0) {
                return fault("window-size is " + quoted(value) + ", not WIDTHxHEIGHT");
            }
        } else if (name == windowPlaceName) {
            // Negative numbers are accepted, as a desktop left of or above the main one has them.
            place = coordinatePair(value, ',');
            if (!place) {
                return fault("window-place is " + quoted(value) + ", not X,Y");
            }
        } else if (name == paletteName) {
            const std::optional<PaletteChoice> palette = paletteChoiceFromWord(value);
            if (!palette) {
                return fault("palette is " + quoted(value) + ", not ega or high-contrast");
            }
            settings.palette = *palette;
        } else {
            // An unknown name is a fault and is not skipped, so a setting added to
            // formatWindowSettings() must be added to this chain as well, or the file just written
            // fails to load.
            return fault("no setting is called " + quoted(name));
        }
    }
    // A size without a place, or a place without a size, is no place to
    // open at: the first size and place are taken instead.
    if (size && place) {
        settings.windowPlace = PixelRectangle{place->first, place->second, size->first, size->second};
    }
    // An empty fault marks success. Settings that the text does not name keep their defaults, so
    // an empty file is valid.
    return ParsedWindowSettings{.settings = settings, .fault = {}};
}

} // namespace biorhythm
