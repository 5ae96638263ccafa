#include "platform/headless/ShotOptions.h"

#include "platform/text/EscapedText.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

namespace biorhythm {

namespace {

bool isDateText(std::string_view text)
{
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') {
        return false;
    }
    constexpr std::array<std::size_t, 8> digitPlaces{0, 1, 3, 4, 6, 7, 8, 9};
    for (const std::size_t index : digitPlaces) {
        if (std::isdigit(static_cast<unsigned char>(text[index])) == 0) {
            return false;
        }
    }
    return true;
}

std::optional<int> scaleOf(std::string_view text)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + ShotOptions::largestScale) {
        return std::nullopt;
    }
    return text[0] - '0';
}

// "--word", or "-" and a letter; anything else (such as "-9-15-73") is the
// first of the program's arguments.
bool isOption(std::string_view argument)
{
    return argument.starts_with("--")
           || (argument.size() >= 2 && argument[0] == '-'
               && std::isalpha(static_cast<unsigned char>(argument[1])) != 0);
}

} // namespace

ShotOptions parseShotOptions(std::span<const char* const> arguments)
{
    ShotOptions options;
    bool outputGiven = false;
    std::size_t index = 0;
    const auto valueOf = [&](std::string_view option) -> std::string {
        if (index + 1 >= arguments.size()) {
            throw ShotOptionError("option " + escapedText(option) + " needs a value");
        }
        ++index;
        return arguments[index];
    };
    if (arguments.size() == 1
        && (std::string_view(arguments[0]) == "--version" || std::string_view(arguments[0]) == "-V")) {
        options.versionRequested = true;
        return options;
    }
    for (; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--") {
            ++index;
            break;
        }
        if (!isOption(argument)) {
            break;
        }
        if (argument == "--help" || argument == "-h") {
            options.helpRequested = true;
            return options;
        }
        if (argument == "--keys") {
            options.keyScript = valueOf(argument);
        } else if (argument == "--today") {
            options.today = valueOf(argument);
            if (!isDateText(*options.today)) {
                throw ShotOptionError("--today wants MM-DD-YYYY, not \"" + escapedText(*options.today) + "\"");
            }
        } else if (argument == "--scale") {
            const std::string value = valueOf(argument);
            const std::optional<int> scale = scaleOf(value);
            if (!scale) {
                throw ShotOptionError("--scale wants a whole number from 1 to 8, not \"" + value + "\"");
            }
            options.scale = *scale;
        } else if (argument == "--aspect") {
            options.aspect = true;
        } else if (argument == "--out") {
            options.outputPath = valueOf(argument);
            outputGiven = true;
        } else {
            throw ShotOptionError("unknown option " + escapedText(argument));
        }
    }
    for (; index < arguments.size(); ++index) {
        options.programArguments.emplace_back(arguments[index]);
    }
    if (!outputGiven || options.outputPath.empty()) {
        throw ShotOptionError("--out FILE.png is required");
    }
    return options;
}

} // namespace biorhythm
