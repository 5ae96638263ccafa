#include "app/Driver.h"
#include "app/ProgramInfo.h"
#include "app/RefusalMessage.h"
#include "platform/services/Clock.h"
#include "platform/services/CommandLine.h"
#include "platform/services/StandardServices.h"
#include "platform/signals/FatalSignals.h"
#include "platform/window/WindowBackEnd.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>

int main(int argc, char** argv)
{
    using namespace biorhythm;
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    const std::string commandLine = joinArguments(arguments);
    if (const std::optional<InfoRequest> request = infoRequest(commandLine)) {
        if (*request == InfoRequest::usage) {
            std::puts(windowUsage);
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
    return runProgram(services, {}, [](const DateRefusal& refusal) {
        std::fprintf(stderr, "%s\n", refusalMessage("biorhythm", refusal).c_str());
    });
}
