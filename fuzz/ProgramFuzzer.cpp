// The whole program in the headless screen, driven by any command line, any
// first line of "bio" and any keys: every run ends (when the keys are used
// up at the latest) with status 0 and the display given back once, at the
// question or at a date prompt, and a second run of the same input draws the
// same screen.
//
// Input: the command line up to the first line feed (its arguments
// separated by code 0), then the "bio" file up to the next line feed (no
// file when that part is empty), then the keys: one byte a key, code 0 with
// the byte after it a key without a character.

#include "FuzzCheck.h"
#include "app/Driver.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "platform/services/Clock.h"
#include "platform/services/CommandLine.h"
#include "platform/services/StandardServices.h"
#include "support/ScreenText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace biorhythm::fuzzing {
namespace {

const std::string today = "03-15-1987";

struct RunInput {
    std::string commandLine;
    std::string bioContent;
    std::vector<std::string> keys;
};

std::string_view takeUntilLineFeed(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return part;
}

// The command line as the program's main() builds it from its arguments.
std::string commandLineOf(std::string_view part)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = part.find('\0', start);
        arguments.emplace_back(part.substr(start, end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    return joinArguments(pointers);
}

std::vector<std::string> keysOf(std::string_view part)
{
    std::vector<std::string> keys;
    for (std::size_t position = 0; position < part.size(); ++position) {
        if (part[position] == '\0' && position + 1 < part.size()) {
            keys.push_back(extendedKey(part[++position]));
        } else {
            keys.emplace_back(1, part[position]);
        }
    }
    return keys;
}

RunInput runInputOf(std::string_view data)
{
    RunInput input;
    input.commandLine = commandLineOf(takeUntilLineFeed(data));
    input.bioContent = std::string(takeUntilLineFeed(data));
    input.keys = keysOf(data);
    return input;
}

void placeBio(const std::string& content)
{
    ::unlink("bio");
    if (content.empty()) {
        return;
    }
    std::FILE* file = std::fopen("bio", "wb");
    require(file != nullptr, "the bio file cannot be written");
    require(std::fwrite(content.data(), 1, content.size(), file) == content.size(), "the bio file cannot be written");
    require(std::fclose(file) == 0, "the bio file cannot be written");
}

// Keys run out, or "n" ends the program, only where the program waits: at
// the question on row 4, or at a date prompt with the cursor in the rows a
// line of up to 255 characters typed there can reach.
void checkWaitingPlace(const EmulatedScreen& screen)
{
    const int row = screen.cursorRow();
    const std::string chartPrompt = "DATE TO BE CHARTED";
    const bool atQuestion = row == 4;
    const bool atBirthDate = row >= 12 && row <= 15 && testing::textAt(screen, 12, 8, 16) == "BIRTHDATE";
    const bool atChartDate =
        row >= 16 && row <= 19
        && (testing::textAt(screen, 16, 8, 25) == chartPrompt || testing::textAt(screen, 16, 10, 27) == chartPrompt);
    require(atQuestion || atBirthDate || atChartDate, "the run ends somewhere the program does not wait");
}

struct RunResult {
    int status = -1;
    std::vector<std::uint8_t> pixels;
};

RunResult runOnce(const RunInput& input)
{
    ScriptedBackEnd backEnd(input.keys);
    // The screen is too large for the stack under the sanitizers.
    const auto services = std::make_unique<StandardServices>(backEnd, input.commandLine, Clock(today));
    RunResult result;
    result.status = runProgram(*services);
    require(!backEnd.graphicsOpen() && backEnd.restoreCount() == 1, "the display is not given back exactly once");
    checkWaitingPlace(services->screen());
    result.pixels = services->screen().colourNumbers();
    return result;
}

std::string& directory()
{
    static std::string path;
    return path;
}

void removeDirectory()
{
    ::unlink((directory() + "/bio").c_str());
    ::rmdir(directory().c_str());
}

} // namespace
} // namespace biorhythm::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace biorhythm::fuzzing;
    // A directory of its own, so that only the input decides about "bio".
    // It goes under TMPDIR: a run that ends on a finding ends without exit
    // handlers, and scripts/fuzz removes its TMPDIR whatever way it ends.
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/biorhythm-fuzz-program-XXXXXX";
    require(::mkdtemp(pattern.data()) != nullptr, "no temporary directory can be made");
    directory() = pattern;
    require(::chdir(pattern.c_str()) == 0, "the temporary directory cannot be entered");
    std::atexit(removeDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace biorhythm::fuzzing;
    const RunInput input = runInputOf(std::string_view(reinterpret_cast<const char*>(data), size));
    placeBio(input.bioContent);
    const RunResult first = runOnce(input);
    require(first.status == 0, "a run with a display ends with a status other than 0");
    const RunResult second = runOnce(input);
    require(second.pixels == first.pixels, "the same input draws a different screen");
    return 0;
}
