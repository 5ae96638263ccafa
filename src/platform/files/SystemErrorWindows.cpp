#include "platform/files/SystemError.h"

#include "platform/text/WideText.h"

#include <windows.h>

#include <string_view>

namespace biorhythm {

std::string windowsErrorText(unsigned long code)
{
    wchar_t* words = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    if (length == 0 || words == nullptr) {
        return "error " + std::to_string(code);
    }
    std::wstring_view text(words, length);
    // Windows ends its words with a full stop and a line end; messages here
    // end without either.
    while (!text.empty()
           && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
        text.remove_suffix(1);
    }
    std::string found = utf8FromWide(text);
    ::LocalFree(words);
    return found;
}

} // namespace biorhythm
