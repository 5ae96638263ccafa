#include "platform/headless/ShotOptions.h"

#include "platform/EscapedText.h"

#include <cctype>
#include <string_view>

namespace biorhythm {

namespace {

bool isDateText(std::string_view text)
{
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') {
        return false;
    }
    for (const std::size_t index : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (std::isdigit(static_cast<unsigned char>(text[index])) == 0) {
            return false;
        }
    }
    return true;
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
    if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version") {
        options.versionRequested = true;
        return options;
    }
    for (; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--") {
            ++index;
            break;
        }
        if (!argument.starts_with("--")) {
            break;
        }
        if (argument == "--help") {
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
