/*
 * Carries calls between the C++ program and the page's JavaScript object Module.page. Values go
 * out as numbers, flags as 0 or 1, and texts and pixels as addresses in the module's memory, which
 * the JavaScript side reads during the call. Texts come back in malloc memory that is copied into
 * a std::string and freed here. All calls return at once except the wait for an event, which
 * suspends the C++ code until the page's promise settles.
 */
#include "platform/web/PageBridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// Each returns a text the module's malloc holds, or null for none. A text
// that finds no memory stops the program, as any allocation that fails.
EM_JS(char*, pageQuery, (), {
    const address = stringToNewUTF8(Module.page.query());
    if (!address) {
        // stringToNewUTF8 gives 0 when malloc fails. Returned as it is, that 0 would be taken for
        // "no text", so it must throw here.
        throw new Error('out of memory');
    }
    return address;
});
// The remembered birth date with its length, as it may hold code 0 as any
// "bio" file may: the native programs name such a date and refuse it.
EM_JS(char*, pageRememberedBirthDate, (int* length), {
    const text = Module.page.rememberedBirthDate();
    if (text == null) {
        // The loose comparison matches undefined as well as null. An empty text passes on and
        // gives a valid address holding just the closing zero, so "none" and "empty" stay apart.
        return 0;
    }
    HEAP32[length >> 2] = lengthBytesUTF8(text);
    const address = stringToNewUTF8(text);
    if (!address) {
        throw new Error('out of memory');
    }
    return address;
});
EM_JS(char*, pageTakeKey, (), {
    const key = Module.page.takeKey();
    if (key == null) {
        return 0;
    }
    const address = stringToNewUTF8(key);
    if (!address) {
        throw new Error('out of memory');
    }
    return address;
});

EM_JS(int, pageOpenScreen, (), { return Module.page.openScreen() ? 1 : 0; });
// The colours are paletteCount renditions of 16 each: 48 in all.
EM_JS(void, pageShowScreen, (const std::uint8_t* packed, int width, int height, const std::uint32_t* palettes), {
    Module.page.showScreen(HEAPU8.subarray(packed, packed + width * height / 2), width, height,
                           HEAPU32.subarray(palettes >> 2, (palettes >> 2) + 48));
});
EM_JS(int, pageHighContrast, (), { return Module.page.highContrast() ? 1 : 0; });
EM_JS(void, pageClearScreen, (), { Module.page.clearScreen(); });
EM_JS(void, pageShowText, (const char* text), { Module.page.showText(UTF8ToString(text)); });
EM_JS(int, pageKeyPending, (), { return Module.page.keyPending() ? 1 : 0; });
EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });
EM_JS(int, pageTakeSaveRequest, (), { return Module.page.takeSaveRequest() ? 1 : 0; });
// Suspends the C++ stack until the promise settles, so browser events can run meanwhile. Callers
// test their condition again afterwards, as the return doesn't tell what happened.
EM_ASYNC_JS(void, pageWaitForEvent, (), { await Module.page.nextEvent(); });
// slice copies the bytes, so the page may keep them after the caller's buffer is freed. The
// subarray views in pageShowScreen are not copies: they hold good only while the caller's memory
// stays in place.
EM_JS(void, pageOfferPng, (const std::uint8_t* bytes, int length),
      { Module.page.offerPng(HEAPU8.slice(bytes, bytes + length)); });
// The birth date for the page to remember, and the address of the chart:
// the query stays when it gave the birth date.
EM_JS(void, pageChartShown, (const char* birthDate, int fromAddress, const char* chartDate), {
    const birth = UTF8ToString(birthDate);
    Module.page.chartShown(birth);
    Module.page.showChartAddress(fromAddress ? null : birth, UTF8ToString(chartDate));
});
// Each cycle's caption, its level (-1 to 1), and whether it rises and
// whether the day is critical.
EM_JS(void, pageShowCycle, (const char* caption, float level, int rising, int critical),
      { Module.page.showCycle(UTF8ToString(caption), level, Boolean(rising), Boolean(critical)); });
EM_JS(void, pageShowWords, (const char* rows, int awaited), { Module.page.showWords(UTF8ToString(rows), awaited); });
EM_JS(void, pageShowTypedLine, (const char* line), { Module.page.showTypedLine(UTF8ToString(line)); });
EM_JS(void, pageShowRefusal, (const char* reason), { Module.page.showRefusal(UTF8ToString(reason)); });
EM_JS(void, pageShowStopped, (const char* reason), { Module.page.showStopped(UTF8ToString(reason)); });
EM_JS(void, pageShowEnded, (), { Module.page.showEnded(); });
EM_JS(void, pageShowRunning, (), { Module.page.showRunning(); });

// The JavaScript side allocates with malloc, so the text must go back through free, not delete.
struct FreeText {
    void operator()(char* text) const noexcept { std::free(text); }
};

// Takes ownership of the text and frees it on every path, even if building the string throws. The
// copy ends at the first zero byte.
std::optional<std::string> takenText(char* text)
{
    const std::unique_ptr<char, FreeText> owned(text);
    if (!owned) {
        return std::nullopt;
    }
    return std::string(owned.get());
}

} // namespace

namespace biorhythm::page {

std::string query()
{
    return takenText(pageQuery()).value_or(std::string{});
}

std::optional<std::string> rememberedBirthDate()
{
    // The page's side writes the length through this address only when there is a text. It counts
    // UTF-8 bytes without the closing zero.
    int length = 0;
    const std::unique_ptr<char, FreeText> owned(pageRememberedBirthDate(&length));
    if (!owned) {
        return std::nullopt;
    }
    // The length is given because a zero byte may stand inside the date: "1", 0, "2" must come out
    // as 3 bytes, where the pointer alone would give 1.
    return std::string(owned.get(), static_cast<std::size_t>(length));
}

bool openScreen()
{
    return pageOpenScreen() != 0;
}

void showScreen(std::span<const std::uint8_t> packedRows, int width, int height,
                std::span<const std::uint32_t, paletteCount * 16> palettes)
{
    // The span's fixed extent, 3 x 16 = 48, must match the 48 written in pageShowScreen.
    // packedRows needs at least width x height / 2 bytes, since nothing checks its size here.
    pageShowScreen(packedRows.data(), width, height, palettes.data());
}

PaletteChoice paletteChoice()
{
    return pageHighContrast() != 0 ? PaletteChoice::highContrast : PaletteChoice::ega;
}

void clearScreen()
{
    pageClearScreen();
}

void showText(const std::string& text)
{
    pageShowText(text.c_str());
}

std::optional<std::string> takeKey()
{
    return takenText(pageTakeKey());
}

bool keyPending()
{
    return pageKeyPending() != 0;
}

void discardKeys()
{
    pageDiscardKeys();
}

bool takeSaveRequest()
{
    return pageTakeSaveRequest() != 0;
}

void waitForEvent()
{
    pageWaitForEvent();
}

void offerPng(std::span<const std::uint8_t> png)
{
    pageOfferPng(png.data(), static_cast<int>(png.size()));
}

void chartShown(const ChartFigures& figures)
{
    // The dates go first, then one call for each cycle in array order, so the page gets a chart as
    // one call followed by three.
    pageChartShown(figures.birthDateText.c_str(), figures.birthDateFromAddress ? 1 : 0, figures.chartDateText.c_str());
    for (const CycleFigures& cycle : figures.cycles) {
        pageShowCycle(cycle.caption, cycle.level, cycle.rising ? 1 : 0, cycle.critical ? 1 : 0);
    }
}

void showWords(const std::string& rows, Awaited awaited)
{
    // The enumerator's number itself crosses to the page, so renumbering Awaited changes what the
    // page receives.
    pageShowWords(rows.c_str(), static_cast<int>(awaited));
}

void showTypedLine(const std::string& line)
{
    pageShowTypedLine(line.c_str());
}

void showRefusal(const std::string& reason)
{
    pageShowRefusal(reason.c_str());
}

void showStopped(const std::string& reason)
{
    pageShowStopped(reason.c_str());
}

void showEnded()
{
    pageShowEnded();
}

void showRunning()
{
    pageShowRunning();
}

} // namespace biorhythm::page
