#include "platform/web/WebBackEnd.h"

#include "platform/png/PngEncoding.h"
#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/ScreenPicture.h"
#include "platform/services/KeyQueue.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageKeys.h"
#include "platform/web/PageText.h"
#include "runtime/ProgramFailure.h"

namespace biorhythm {

namespace {

constexpr std::size_t bytesPerPixel = 4;

void takePageKeys(KeyQueue& keys)
{
    while (std::optional<std::string> name = page::takeKey()) {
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
    while (!page::keyPending()) {
        page::waitForEvent();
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
    if (keys.size() > keyCountBefore || (timeout && timeout->count() == 0)) {
        return;
    }
    if (graphicsOpen_ && shownChangeCount_ != screen.changeCount()) {
        show(screen);
    }
    tellTypedLine();
    while (keys.size() == keyCountBefore) {
        page::waitForEvent();
        if (page::takeSaveRequest() && graphicsOpen_) {
            page::offerPng(encodePng(ScreenPicture(screen, 1, false)));
        }
        takePageKeys(keys);
    }
}

void WebBackEnd::waitForRestart()
{
    page::discardKeys();
    page::showEnded();
    while (!page::takeKey()) {
        page::waitForEvent();
        page::takeSaveRequest();
    }
    page::discardKeys();
    page::showRunning();
}

void WebBackEnd::tellTypedLine()
{
    if (typedLine_ != nullptr && *typedLine_ != toldLine_) {
        toldLine_ = *typedLine_;
        page::showTypedLine(pageTextFromCodes(toldLine_));
    }
}

void WebBackEnd::show(const EmulatedScreen& screen)
{
    const std::array<std::uint32_t, 16> palette = screen.palette();
    rgba_.resize(std::size_t{EmulatedScreen::width} * EmulatedScreen::height * bytesPerPixel);
    std::size_t target = 0;
    const auto put = [&](std::uint32_t colour) {
        const std::uint32_t rgb = palette[colour];
        rgba_[target] = static_cast<std::uint8_t>(rgb >> 16);
        rgba_[target + 1] = static_cast<std::uint8_t>(rgb >> 8);
        rgba_[target + 2] = static_cast<std::uint8_t>(rgb);
        rgba_[target + 3] = 0xFF;
        target += bytesPerPixel;
    };
    for (int y = 0; y < EmulatedScreen::height; ++y) {
        const std::uint8_t* const row = screen.packedRow(y);
        for (int pair = 0; pair < EmulatedScreen::rowBytes; ++pair) {
            put(row[pair] >> 4u);
            put(row[pair] & 15u);
        }
    }
    page::showScreen(rgba_, EmulatedScreen::width, EmulatedScreen::height);
    shownChangeCount_ = screen.changeCount();
}

} // namespace biorhythm
