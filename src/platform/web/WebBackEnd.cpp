/*
 * Runs the display and keyboard on the page, before and after the graphics screen is opened. Each
 * wait first shows what has changed, then hands control to the browser and looks again at every
 * event until a key has come. Change marks, a flag for the text and a change count for the
 * picture, keep unchanged content from being sent twice.
 */
#include "platform/web/WebBackEnd.h"

#include "platform/png/PngEncoding.h"
#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/PaletteChoice.h"
#include "platform/screen/ScreenPicture.h"
#include "platform/services/KeyQueue.h"
#include "platform/text/CodePage437Text.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageKeys.h"
#include "runtime/ProgramFailure.h"

#include <algorithm>
#include <array>

namespace biorhythm {

namespace {

void takePageKeys(KeyQueue& keys)
{
    while (std::optional<std::string> name = page::takeKey()) {
        // A name without a PC key is taken from the page and dropped, so it can't end a wait.
        if (std::optional<std::string> key = pcKeyOfPageKey(*name)) {
            keys.push(std::move(*key));
        }
    }
}

} // namespace

void PageConsole::clear()
{
    text_.clear();
    changed_ = true;
}

void PageConsole::moveCursor(int row, int column)
{
    text_.moveCursor(row, column);
}

void PageConsole::print(std::string_view text)
{
    text_.print(text);
    changed_ = true;
}

void PageConsole::endLine()
{
    text_.endLine();
}

bool PageConsole::keyWaiting()
{
    show();
    // Only asks whether a key is pending and doesn't take it, so the key is still there for the
    // read that follows.
    while (!page::keyPending()) {
        page::waitForEvent();
        // There is no picture to save in text mode; the request is taken so that it doesn't linger
        // until a graphics wait.
        page::takeSaveRequest();
    }
    return true;
}

void PageConsole::restore()
{
    text_.clear();
    changed_ = true;
    show();
}

void PageConsole::show()
{
    if (changed_) {
        page::showText(text_.shownText());
        changed_ = false;
    }
}

void WebBackEnd::openGraphicsDisplay()
{
    if (graphicsOpen_) {
        return;
    }
    if (!page::openScreen()) {
        throw ProgramFailure(FailureCode::invalidArgument);
    }
    graphicsOpen_ = true;
    // An empty count differs from any screen's count, so the next wait that blocks draws the
    // picture even if nothing has changed.
    shownChangeCount_.reset();
}

void WebBackEnd::restoreStartDisplay()
{
    page::clearScreen();
    graphicsOpen_ = false;
    shownChangeCount_.reset();
    console_.restore();
}

void WebBackEnd::waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                             std::optional<std::chrono::milliseconds> timeout)
{
    const std::size_t keyCountBefore = keys.size();
    takePageKeys(keys);
    // A time limit of 0 is a mere poll: it returns without drawing or giving control to the
    // browser.
    if (keys.size() > keyCountBefore || (timeout && timeout->count() == 0)) {
        return;
    }
    if (graphicsOpen_ && shownChangeCount_ != screen.changeCount()) {
        show(screen);
    }
    tellTypedLine();
    // The time limit plays no part from here on; only a key added to the queue ends the loop.
    while (keys.size() == keyCountBefore) {
        page::waitForEvent();
        // The request is taken before graphicsOpen_ is tested, so one made without a picture is
        // used up as well.
        if (page::takeSaveRequest() && graphicsOpen_) {
            page::offerPng(encodePng(ScreenPicture(screen, 1, false, page::paletteChoice())));
        }
        takePageKeys(keys);
    }
}

void WebBackEnd::waitForRestart()
{
    // Keys typed earlier must go first, or one of them would restart the program at once.
    page::discardKeys();
    page::showEnded();
    while (!page::takeKey()) {
        page::waitForEvent();
        page::takeSaveRequest();
    }
    // Further keys typed with the restarting one must not reach the new run as input.
    page::discardKeys();
    page::showRunning();
}

void WebBackEnd::tellTypedLine()
{
    // The line is sent only when it differs from the last one told, and a null pointer means there
    // is no line to follow.
    if (typedLine_ != nullptr && *typedLine_ != toldLine_) {
        toldLine_ = *typedLine_;
        page::showTypedLine(utf8AsShown(toldLine_));
    }
}

void WebBackEnd::show(const EmulatedScreen& screen)
{
    // The page colours the pixels itself, in the rendition it shows: on
    // screen in the EGA colours or in high contrast, on paper in ink.
    const std::array<std::uint32_t, 16> ega = screen.palette();
    const std::array<std::uint32_t, 16> highContrast = shownPalette(ega, PaletteChoice::highContrast);
    // Three sets of 16 colours lie end to end: the screen's own from 0, high contrast from 16 and
    // print from 32. The page relies on this order.
    std::array<std::uint32_t, page::paletteCount * 16> palettes{};
    std::copy(ega.begin(), ega.end(), palettes.begin());
    std::copy(highContrast.begin(), highContrast.end(), palettes.begin() + 16);
    std::copy(printPalette.begin(), printPalette.end(), palettes.begin() + 32);
    page::showScreen(std::span(screen.packedRow(0), std::size_t{EmulatedScreen::rowBytes} * EmulatedScreen::height),
                     EmulatedScreen::width, EmulatedScreen::height, palettes);
    // Noted only after the page has the picture, so the next wait can skip an unchanged screen.
    shownChangeCount_ = screen.changeCount();
}

} // namespace biorhythm
