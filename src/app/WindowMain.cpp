#include "app/Driver.h"
#include "app/ProgramInfo.h"
#include "app/RefusalMessage.h"
#include "platform/files/UserFolders.h"
#include "platform/services/Clock.h"
#include "platform/services/CommandLine.h"
#include "platform/services/ConsoleStreams.h"
#include "platform/services/StandardServices.h"
#include "platform/signals/FatalSignals.h"
#include "platform/window/RememberedBirthDate.h"
#include "platform/window/WindowBackEnd.h"
#include "platform/window/WindowEntry.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    using namespace biorhythm;
    attachParentConsole();
    showUtf8OnConsole();
    const std::string commandLine = joinArguments(ProgramArguments(argc, argv).arguments());
    if (const std::optional<InfoRequest> request = infoRequest(commandLine)) {
        if (*request == InfoRequest::usage) {
            std::puts(windowUsage().c_str());
        } else {
            std::printf("biorhythm %s\n", programVersion);
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Before the display is opened: a server that does not answer must not
    // keep the program from ending.
    takeFatalSignals();
    WindowBackEnd backEnd;
    StandardServices services(backEnd, commandLine, Clock{});
    // Started from a menu, the current directory holds no "bio": the birth
    // date Ctrl+B keeps stands in for it.
    const std::optional<std::string> remembered = rememberedBirthDatePath(keptFilesFolder());
    if (remembered) {
        services.setFallbackFile(*remembered);
    }
    backEnd.setRememberedBirthDatePath(remembered);
    // Standard error is not seen by whoever started the program from a
    // menu: the window shows the same line until the next key is read.
    return runProgram(
        services, [&backEnd](const ChartShown& chart) { backEnd.chartShown(chart.birthDate.sourceText); },
        [&backEnd, &services](const DateRefusal& refusal) {
            std::string message = refusalMessage("biorhythm", refusal);
            std::fprintf(stderr, "%s\n", message.c_str());
            std::fflush(stderr);
            backEnd.showRefusal(std::move(message), services.keys().readCount());
        });
}
