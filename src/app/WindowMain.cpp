#include "app/Driver.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/StandardServices.h"
#include "platform/window/WindowBackEnd.h"

#include <span>

int main(int argc, char** argv)
{
    using namespace biorhythm;
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    WindowBackEnd backEnd;
    StandardServices services(backEnd, joinArguments(arguments), Clock{});
    return runProgram(services);
}
