#pragma once

#include "platform/services/DisplayBackEnd.h"
#include "platform/window/ClipboardReader.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/NoticeBand.h"
#include "platform/window/PointerHiding.h"
#include "platform/window/TerminalConsole.h"
#include "platform/window/WindowNotices.h"
#include "platform/window/WindowSettings.h"

#include <SDL_events.h>

#include <chrono>
#include <cstdint>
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
    // says so on standard error and, for two seconds, in the title (in full
    // screen, the band); the scaling key and Ctrl+B say what they did there
    // as long, and so does the palette key (Ctrl+F10) with the new palette.
    // Paste types the clipboard's first line; Ctrl+F1 shows the window's
    // keys over the picture until the next key. A timed look waits until something arrives
    // when the screen is as the last look left it and that look found
    // nothing.
    void waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                     std::optional<std::chrono::milliseconds> timeout) override;
    StartModeConsole& startModeConsole() override { return console_; }

    // Shows `message` (UTF-8), the reason a date was refused, where the
    // user looks: in the title, and in full screen across the bottom of the
    // window, from the next time the window is drawn until the program reads
    // a key beyond the `keysRead` it had read by then. The window's own keys
    // leave it there.
    void showRefusal(std::string message, std::uint64_t keysRead);
    // A chart of `birthDateText` (code page 437) is on the screen: Ctrl+B
    // keeps it in, or forgets it from, the file at `rememberedBirthDatePath`.
    void chartShown(std::string birthDateText) { chartBirthDate_ = std::move(birthDateText); }
    void setRememberedBirthDatePath(std::optional<std::string> path) { rememberedBirthDatePath_ = std::move(path); }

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
        // What the title and the band show now.
        std::string shownTitle;
        BandText shownBand;
        bool pointerShown = true;
        bool helpShown = false;
        // The text that the key which took the help away may still type.
        bool textOfThatKeyPending = false;
        PointerHiding pointer;
    };

    void replaceWindow(std::unique_ptr<SdlWindow> window);
    void showChanges(const EmulatedScreen& screen);
    std::optional<std::chrono::milliseconds> chooseWait(const EmulatedScreen& screen, bool waits,
                                                        std::optional<std::chrono::milliseconds> timeout);
    void drainEvents(const EmulatedScreen& screen, KeyQueue& keys, bool waits,
                     std::optional<std::chrono::milliseconds> timeout);
    void handleOne(const SDL_Event& event, const EmulatedScreen& screen, KeyQueue& keys, bool& reload, bool& redraw);
    void runCommand(WindowCommand command, const EmulatedScreen& screen, KeyQueue& keys, bool& reload);
    // True when the event was a key that only took the help away.
    bool takenByHelp(const SDL_Event& event);
    void setHelp(bool shown);
    void saveScreen(const EmulatedScreen& screen);
    void keepBirthDate();
    void paste(PasteSource source, KeyQueue& keys);
    void switchPalette();
    void tell(const std::string& title, BandText band);
    // Shows in the title, band and pointer what is due now.
    void applyNotices();
    std::optional<Clock::time_point> nextWake() const;
    void keepSettings();

    TerminalConsole console_;
    std::unique_ptr<SdlWindow> window_;
    WindowState state_;
    // Read once, when the first window opens.
    std::optional<WindowSettings> settings_;
    std::optional<std::string> settingsPath_;
    bool settingsFileFaulty_ = false;
    WindowNotices notices_;
    std::optional<std::string> chartBirthDate_;
    std::optional<std::string> rememberedBirthDatePath_;
    // The window's place out of full screen, as last seen.
    std::optional<PixelRectangle> windowPlace_;
    bool hintGiven_ = false;
    ClipboardReader clipboard_;
};

} // namespace biorhythm
