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
    std::vector<const char*> programArguments;
    for (const std::string& argument : options.programArguments) {
        programArguments.push_back(argument.c_str());
    }
    ScriptedBackEnd backEnd(std::move(keys));
    StandardServices services(backEnd, joinArguments(programArguments), today ? Clock(*today) : Clock());
    if (options.bioFile) {
        services.setFallbackFile(*options.bioFile);
    }
    bool refusedSinceLastChart = false;
    const auto writePicture = [&]() {
        try {
            const ScreenPicture picture(services.screen(), options.scale, options.aspect, options.palette);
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
    };
    // The script used up, the run has nothing left to do: the picture is
    // written and the process ends there.
    backEnd.atScriptEnd([&writePicture](const EmulatedScreen&) noexcept { std::exit(writePicture()); });
    runProgram(
        services, [&refusedSinceLastChart](const ChartShown&) { refusedSinceLastChart = false; },
        [&refusedSinceLastChart](const DateRefusal& refusal) {
            std::fprintf(stderr, "%s\n", refusalMessage("biorhythm-shot", refusal).c_str());
            std::fflush(stderr);
            refusedSinceLastChart = true;
        });
    // The program ended before its script did (it quit, or its display
    // failed).
    return writePicture();
}
