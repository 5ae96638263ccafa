#include "app/Driver.h"
#include "app/FixedToday.h"
#include "app/ProgramInfo.h"
#include "app/RefusalMessage.h"
#include "dates/DateRefusal.h"
#include "platform/headless/KeyScript.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "platform/headless/ShotOptions.h"
#include "platform/png/PngImage.h"
#include "platform/screen/ScreenPicture.h"
#include "platform/services/Clock.h"
#include "platform/services/CommandLine.h"
#include "platform/services/ConsoleStreams.h"
#include "platform/services/StandardServices.h"
#include "platform/signals/FatalSignals.h"
#include "platform/text/EscapedText.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int usageStatus = 2;
constexpr int writeFailureStatus = 1;
// A date given was refused and no chart came after it: the picture shows a
// prompt, not the chart a script asked for.
constexpr int refusedStatus = 3;

int usageFailure(const std::string& message)
{
    std::fprintf(stderr, "biorhythm-shot: %s\nTry 'biorhythm-shot --help'.\n", message.c_str());
    return usageStatus;
}

// The program's command line, from the arguments after the options.
std::string commandLineOf(const biorhythm::ShotOptions& options)
{
    std::vector<const char*> arguments;
    for (const std::string& argument : options.programArguments) {
        arguments.push_back(argument.c_str());
    }
    return biorhythm::joinArguments(arguments);
}

// Writes the screen where the options say; the run's exit status.
int writePicture(const biorhythm::ShotOptions& options, const biorhythm::EmulatedScreen& screen,
                 bool refusedSinceLastChart)
{
    using namespace biorhythm;
    try {
        const ScreenPicture picture(screen, options.scale, options.aspect, options.palette);
        if (options.writesToStandardOutput()) {
            writePng(stdout, picture, "standard output");
        } else {
            writePngFile(options.outputPath, picture);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "biorhythm-shot: %s\n", error.what());
        return writeFailureStatus;
    }
    return refusedSinceLastChart ? refusedStatus : 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace biorhythm;
    showUtf8OnConsole();
    const ProgramArguments programLine(argc, argv);
    const std::span<const char* const> arguments = programLine.arguments();
    ShotOptions options;
    std::vector<std::string> keys;
    std::optional<std::string> today;
    try {
        options = parseShotOptions(arguments);
        if (options.versionRequested) {
            std::printf("biorhythm-shot %s\n", programVersion);
            return std::fflush(stdout) == 0 ? 0 : writeFailureStatus;
        }
        if (options.helpRequested) {
            std::puts(shotUsage);
            std::puts(shotDetails);
            return std::fflush(stdout) == 0 ? 0 : writeFailureStatus;
        }
        keys = parseKeyScript(options.keyScript);
        if (options.today) {
            today = fixedTodayText(*options.today);
        }
    } catch (const DateRefused& refused) {
        return usageFailure("--today \"" + escapedText(*options.today) + "\": " + refused.refusal().reason);
    } catch (const std::exception& error) {
        return usageFailure(error.what());
    }

    // A signal ends the run at once, the picture's new file removed.
    takeFatalSignals();
    ScriptedBackEnd backEnd(std::move(keys));
    StandardServices services(backEnd, commandLineOf(options), today ? Clock(*today) : Clock());
    if (options.bioFile) {
        services.setFallbackFile(*options.bioFile);
    }
    bool refusedSinceLastChart = false;
    const auto finish = [&options, &services, &refusedSinceLastChart] {
        return writePicture(options, services.screen(), refusedSinceLastChart);
    };
    // The script used up, the run has nothing left to do: the picture is
    // written and the process ends there.
    backEnd.atScriptEnd([&finish](const EmulatedScreen&) noexcept { std::exit(finish()); });
    runProgram(
        services, [&refusedSinceLastChart](const ChartShown&) { refusedSinceLastChart = false; },
        [&refusedSinceLastChart](const DateRefusal& refusal) {
            std::fprintf(stderr, "%s\n", refusalMessage("biorhythm-shot", refusal).c_str());
            std::fflush(stderr);
            refusedSinceLastChart = true;
        });
    // The program ended before its script did: it quit, or its display failed.
    return finish();
}
