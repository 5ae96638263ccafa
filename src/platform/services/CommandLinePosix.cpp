/*
 * Copies argv from index 1, leaving out the program's name; without arguments the list is empty.
 */
#include "platform/services/CommandLine.h"

namespace biorhythm {

std::vector<std::string> ProgramArguments::systemArguments(int argc, const char* const* argv)
{
    std::vector<std::string> texts;
    for (int index = 1; index < argc; ++index) {
        texts.emplace_back(argv[index]);
    }
    return texts;
}

} // namespace biorhythm
