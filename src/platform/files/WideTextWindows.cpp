/*
 * Converts text between UTF-8 and UTF-16 through Windows' own calls, and words system errors by
 * the same route. Each conversion calls twice, first for the length needed and then to fill a
 * string of just that size. Lengths are given explicitly, so the text need not end in a null and
 * none is counted.
 */
#include "platform/files/WideText.h"

// The C++ library may have defined either already.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <climits>

namespace biorhythm {

std::optional<std::wstring> wideFromUtf8(std::string_view text)
{
    // Windows' call fails on a length of zero, which would make an empty text look like invalid
    // UTF-8.
    if (text.empty()) {
        return std::wstring();
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(text.size());
    // The flag makes malformed UTF-8 fail here instead of being replaced.
    const int needed = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), needed);
    return wide;
}

std::string utf8FromWide(std::wstring_view text)
{
    // Too long a text gives an empty string, as a failed conversion does, so the caller cannot
    // tell these from empty input.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::string windowsErrorText(unsigned long code)
{
    wchar_t* words = nullptr;
    // With the allocating flag Windows stores the address of its own buffer in words, hence the
    // cast; LocalFree below releases it. Inserts such as %1 are left as they stand, since no
    // arguments are given for them.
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
    // The view points into Windows' buffer, so the text is copied out before that is freed.
    std::string found = utf8FromWide(text);
    ::LocalFree(words);
    return found;
}

} // namespace biorhythm
