#include "platform/services/CommandLine.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX 1
#endif
#include <windows.h>

#include <shellapi.h>

#include <climits>
#include <cwchar>
#include <memory>

namespace biorhythm {

namespace {

// A lone surrogate, which no file name or date needs, becomes U+FFFD.
std::string utf8FromWide(const wchar_t* text)
{
    const std::size_t length = std::wcslen(text);
    if (length == 0 || length > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int wideLength = static_cast<int>(length);
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wideLength, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

struct LocalMemoryRelease {
    void operator()(wchar_t** memory) const noexcept { LocalFree(static_cast<HLOCAL>(memory)); }
};

} // namespace

// The system splits the line as the C runtime would have split argv, with
// the same quotes and backslashes. Should it fail, argv is all there is.
std::vector<std::string> ProgramArguments::systemArguments(int argc, const char* const* argv)
{
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalMemoryRelease> split(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> texts;
    if (!split) {
        for (int index = 1; index < argc; ++index) {
            texts.emplace_back(argv[index]);
        }
        return texts;
    }
    for (int index = 1; index < count; ++index) {
        texts.push_back(utf8FromWide(split.get()[index]));
    }
    return texts;
}

} // namespace biorhythm
