#include "platform/headless/ShotOptions.h"

#include "platform/text/EscapedText.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

namespace {

std::optional<int> scaleOf(std::string_view text)
{
    // One digit only: "0", "9", "12" and an empty text give nothing. The comparison of characters
    // holds as long as largestScale is a single digit.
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

// One option as written: "--name=value" carries its value, "--name" and
// "-x" take it from the next argument if they need one.
struct WrittenOption {
    std::string_view name;
    std::optional<std::string_view> attachedValue;
};

WrittenOption writtenOption(std::string_view argument)
{
    // Looked for with std::find rather than find(), which calls the C
    // library's memchr: a run that writes one chart would bind memchr at
    // its first call for this one look alone.
    const auto equals = std::find(argument.begin(), argument.end(), '=');
    if (!argument.starts_with("--") || equals == argument.end()) {
        return {argument, std::nullopt};
    }
    const auto nameLength = static_cast<std::size_t>(equals - argument.begin());
    return {argument.substr(0, nameLength), argument.substr(nameLength + 1)};
}

// The arguments as the options read them: the one in hand at index, and
// the next one taken as its value when the option needs one and carries none.
struct OptionArguments {
    std::span<const char* const> arguments;
    std::size_t index = 0;

    std::string valueOf(const WrittenOption& option)
    {
        if (option.attachedValue) {
            return std::string(*option.attachedValue);
        }
        if (index + 1 >= arguments.size()) {
            throw ShotOptionError("option " + escapedText(option.name) + " needs a value");
        }
        ++index;
        return arguments[index];
    }
};

void refuseValue(const WrittenOption& option)
{
    if (option.attachedValue) {
        throw ShotOptionError("option " + escapedText(option.name) + " takes no value");
    }
}

// Sets what one option other than --help asks for; the argument as written
// names an option that is not known.
void applyOption(ShotOptions& options, const WrittenOption& option, std::string_view argument, OptionArguments& reading,
                 bool& outputGiven)
{
    if (option.name == "--keys") {
        options.keyScript = reading.valueOf(option);
    } else if (option.name == "--today") {
        options.today = reading.valueOf(option);
    } else if (option.name == "--scale") {
        const std::string value = reading.valueOf(option);
        const std::optional<int> scale = scaleOf(value);
        if (!scale) {
            throw ShotOptionError("--scale wants a whole number from 1 to 8, not \"" + escapedText(value) + "\"");
        }
        options.scale = *scale;
    } else if (option.name == "--aspect") {
        refuseValue(option);
        options.aspect = true;
    } else if (option.name == "--bio-file") {
        options.bioFile = reading.valueOf(option);
    } else if (option.name == "--palette") {
        const std::string value = reading.valueOf(option);
        const std::optional<PaletteChoice> palette = paletteChoiceFromWord(value);
        if (!palette) {
            throw ShotOptionError("--palette wants ega or high-contrast, not \"" + escapedText(value) + "\"");
        }
        options.palette = *palette;
    } else if (option.name == "--out") {
        options.outputPath = reading.valueOf(option);
        outputGiven = true;
    } else {
        throw ShotOptionError("unknown option " + escapedText(argument));
    }
}

} // namespace

ShotOptions parseShotOptions(std::span<const char* const> arguments)
{
    ShotOptions options;
    bool outputGiven = false;
    if (arguments.size() == 1
        && (std::string_view(arguments[0]) == "--version" || std::string_view(arguments[0]) == "-V")) {
        options.versionRequested = true;
        return options;
    }
    OptionArguments reading{arguments};
    for (; reading.index < arguments.size(); ++reading.index) {
        const std::string_view argument = arguments[reading.index];
        if (argument == "--") {
            ++reading.index;
            break;
        }
        if (!isOption(argument)) {
            break;
        }
        const WrittenOption option = writtenOption(argument);
        if (option.name == "--help" || option.name == "-h") {
            refuseValue(option);
            options.helpRequested = true;
            return options;
        }
        applyOption(options, option, argument, reading, outputGiven);
    }
    for (std::size_t index = reading.index; index < arguments.size(); ++index) {
        options.programArguments.emplace_back(arguments[index]);
    }
    if (!outputGiven || options.outputPath.empty()) {
        throw ShotOptionError("--out FILE.png is required");
    }
    return options;
}

} // namespace biorhythm
