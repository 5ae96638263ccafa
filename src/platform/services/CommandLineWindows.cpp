#include "platform/services/CommandLine.h"

#include "platform/text/WideText.h"

#include <windows.h>

namespace biorhythm {

namespace {

// What msvcrt's __wgetmainargs takes besides: whether new fails as
// malloc does, which it leaves as the program set it.
struct StartupInformation {
    int newMode = 0;
};

} // namespace

// msvcrt.dll's own splitter, the one that made argv, for the same line in
// UTF-16. It is not in MinGW's public headers.
extern "C" int __wgetmainargs(int* count, wchar_t*** arguments, wchar_t*** environment, int expandWildcards,
                              StartupInformation* startup);

// The C runtime splits the UTF-16 line as it split argv, with the same
// quotes and backslashes, and no wildcards expanded. shell32's
// CommandLineToArgvW would do the same, but loading shell32 and all it
// brings costs a console program under Wine more than everything else it
// does. Should the split fail, argv is all there is.
std::vector<std::string> ProgramArguments::systemArguments(int argc, const char* const* argv)
{
    int count = 0;
    wchar_t** split = nullptr;
    wchar_t** environment = nullptr;
    StartupInformation startup;
    std::vector<std::string> texts;
    if (__wgetmainargs(&count, &split, &environment, 0, &startup) < 0 || split == nullptr) {
        for (int index = 1; index < argc; ++index) {
            texts.emplace_back(argv[index]);
        }
        return texts;
    }
    for (int index = 1; index < count; ++index) {
        texts.push_back(utf8FromWide(split[index])); // A lone surrogate becomes U+FFFD.
    }
    return texts;
}

} // namespace biorhythm
