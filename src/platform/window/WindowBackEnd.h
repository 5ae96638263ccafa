#pragma once

#include "platform/DisplayBackEnd.h"
#include "platform/window/TerminalConsole.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace biorhythm {

class SdlWindow;

// Shows the graphics screen in a window and takes keys from it; before the
// window opens, and when none can be opened, the terminal the program was
// started from is the display found at start.
class WindowBackEnd final : public DisplayBackEnd {
public:
    WindowBackEnd();
    ~WindowBackEnd() override;
    WindowBackEnd(const WindowBackEnd&) = delete;
    WindowBackEnd& operator=(const WindowBackEnd&) = delete;

    void openGraphicsDisplay() override;
    void restoreStartDisplay() override;
    // Closing the window raises ProgramStop(0): it ends the program as the
    // answer "N" does. A timed look waits until something arrives when the
    // screen is as the last look left it and that look found nothing.
    void waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                     std::optional<std::chrono::milliseconds> timeout) override;
    StartModeConsole& startModeConsole() override { return console_; }

private:
    TerminalConsole console_;
    std::unique_ptr<SdlWindow> window_;
    std::optional<std::uint64_t> shownChangeCount_;
    std::optional<std::uint64_t> lookedAtChangeCount_;
    bool lastLookFoundNothing_ = false;
    bool redrawPending_ = false;
};

} // namespace biorhythm
