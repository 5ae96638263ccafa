#pragma once

#include "platform/files/TextFile.h"
#include "platform/screen/EmulatedScreen.h"
#include "platform/services/Clock.h"
#include "platform/services/DisplayBackEnd.h"
#include "platform/services/KeyQueue.h"
#include "platform/services/ScreenServices.h"

#include <chrono>
#include <string>

namespace biorhythm {

// The services every back end shares: the emulated screen, the key queue,
// the clock, the command line and the file; the back end only shows the
// screen and brings in keys.
class StandardServices final : public ScreenServices {
public:
    // How long one look for a key may wait while the program polls.
    static constexpr std::chrono::milliseconds pollWait{50};

    StandardServices(DisplayBackEnd& backEnd, std::string commandLine, Clock clock);

    void setGraphicsMode() override;
    void setTextColour(int colour) override;
    void setBackgroundColour(int colour) override;
    void clearScreen() override;
    void moveCursor(int row, int column) override;
    void printText(std::string_view text) override;
    void printNumber(Extended value) override;
    void endLine() override;
    void drawLine(Extended x1, Extended y1, Extended x2, Extended y2, int colour, std::uint16_t style) override;
    void drawLineTo(Extended x2, Extended y2, int colour, std::uint16_t style) override;
    void drawBox(Extended x1, Extended y1, Extended x2, Extended y2) override;
    void plotPoint(Extended x, Extended y) override;

    bool keyWaiting() override;
    std::string readKey() override;
    std::string readLine() override;

    std::string todayText() override;
    std::string commandLineText() override;
    void openTextFile(std::string_view name) override;
    std::string readTextLine() override;
    void closeTextFile() override;
    void endProgram() override;

    // The line being typed as it stands; once entered, the whole line.
    const std::string& typedLine() const noexcept { return typedLine_; }

    // The file opened in place of one that is not found (or is no readable
    // regular file): the window's remembered birth date where no "bio" is
    // in the current directory. None when empty.
    void setFallbackFile(std::string path) { fallbackFile_ = std::move(path); }

    const EmulatedScreen& screen() const noexcept { return screen_; }
    bool graphicsSelected() const noexcept { return graphicsSelected_; }
    KeyQueue& keys() noexcept { return keys_; }

private:
    std::string waitForKey();

    DisplayBackEnd& backEnd_;
    EmulatedScreen screen_;
    KeyQueue keys_;
    TextFile file_;
    std::string commandLine_;
    std::string fallbackFile_;
    Clock clock_;
    std::string typedLine_;
    bool graphicsSelected_ = false;
    bool ended_ = false;
    std::uint64_t changeCountAtLastLook_ = 0;
};

} // namespace biorhythm
