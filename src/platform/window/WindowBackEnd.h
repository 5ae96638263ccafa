#pragma once

#include "platform/services/DisplayBackEnd.h"
#include "platform/window/ClipboardReader.h"
#include "platform/window/TerminalConsole.h"
#include "platform/window/WindowSettings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
    // Closing the window (or Ctrl+Q) raises ProgramStop(0): it ends the
    // program as the answer "N" does. The screenshot key saves `screen` and
    // says so on standard error and in the title for two seconds; the
    // scaling key names the new mode there as long, and the palette key
    // (Ctrl+F10) the new palette, in full screen on the band across the
    // bottom too (gone with the last title shown). Paste types the
    // clipboard's first line. A timed look waits until something arrives
    // when the screen is as the last look left it and that look found
    // nothing.
    void waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                     std::optional<std::chrono::milliseconds> timeout) override;
    StartModeConsole& startModeConsole() override { return console_; }

    // Shows `message` (UTF-8), the reason a date was refused, where the
    // user looks: in the title, and in full screen across the bottom of the
    // window, from the next time the window is drawn until the next key.
    void showRefusal(std::string message);

private:
    using Clock = std::chrono::steady_clock;

    // What the window shows and what its events have asked for: all of it
    // about one window, made new with it.
    struct WindowState {
        std::optional<std::uint64_t> shownChangeCount;
        std::optional<std::uint64_t> lookedAtChangeCount;
        bool lastLookFoundNothing = false;
        // Asked for by events met while the program was still drawing.
        bool redrawPending = false;
        bool reloadPending = false;
        // When the window's own title comes back after a screenshot's.
        std::optional<Clock::time_point> titleRestoreAt;
        // Whether the band, which names a palette, goes with the title then.
        bool bandGoesWithTitle = false;
        // Whether this window shows refusal_ yet.
        bool refusalShown = false;
    };

    void replaceWindow(std::unique_ptr<SdlWindow> window);
    void showChanges(const EmulatedScreen& screen);
    std::optional<std::chrono::milliseconds> chooseWait(const EmulatedScreen& screen, bool waits,
                                                        std::optional<std::chrono::milliseconds> timeout);
    void drainEvents(const EmulatedScreen& screen, KeyQueue& keys, bool waits,
                     std::optional<std::chrono::milliseconds> timeout);
    void saveScreen(const EmulatedScreen& screen);
    void paste(PasteSource source, KeyQueue& keys);
    void showTitleForAWhile(const std::string& title);
    void switchPalette();
    void restoreTitleWhenDue();
    // True when a refusal was drawn in the window's pixels and is now taken
    // away, so that they must be drawn again.
    bool dismissRefusal();
    void keepSettings();

    TerminalConsole console_;
    std::unique_ptr<SdlWindow> window_;
    ClipboardReader clipboard_;
    WindowState state_;
    // Read once, when the first window opens.
    std::optional<WindowSettings> settings_;
    std::optional<std::filesystem::path> settingsPath_;
    // The reason a date was last refused, until the next key.
    std::string refusal_;
};

} // namespace biorhythm
