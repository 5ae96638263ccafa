#pragma once

#include "platform/services/DisplayBackEnd.h"
#include "platform/web/TextPage.h"

#include <cstdint>
#include <optional>

namespace biorhythm {

// The text the page shows before the graphics screen is selected, and when
// none can be.
class PageConsole final : public StartModeConsole {
public:
    void clear() override;
    void moveCursor(int row, int column) override;
    void print(std::string_view text) override;
    void endLine() override;
    // Waits for the key press, which stays waiting; it never says no.
    bool keyWaiting() override;
    void restore() override;

private:
    void show();

    TextPage text_;
    bool changed_ = false;
};

// Shows the graphics screen on the page's canvas and takes keys from the
// page. A wait gives control back to the browser, which runs nothing of the
// program until a key or a request of the page arrives. Nothing but a key
// changes what the program shows, so a wait with a time limit, which comes
// only once the picture has stopped changing, waits for the key as well.
class WebBackEnd final : public DisplayBackEnd {
public:
    void openGraphicsDisplay() override;
    void restoreStartDisplay() override;
    void waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                     std::optional<std::chrono::milliseconds> timeout) override;
    StartModeConsole& startModeConsole() override { return console_; }

    // Once the program has ended: drops the keys typed before, tells the
    // user, and waits for the key that starts it again.
    void waitForRestart();

private:
    void show(const EmulatedScreen& screen);

    PageConsole console_;
    bool graphicsOpen_ = false;
    std::optional<std::uint64_t> shownChangeCount_;
};

} // namespace biorhythm
