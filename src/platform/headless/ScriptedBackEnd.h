#pragma once

#include "platform/services/DisplayBackEnd.h"

#include <functional>
#include <string>
#include <vector>

namespace biorhythm {

// The start-mode display of a run without a terminal: it keeps a transcript
// of what was shown, and a key is always waiting.
class RecordingConsole final : public StartModeConsole {
public:
    void clear() override;
    void moveCursor(int row, int column) override;
    void print(std::string_view text) override;
    void endLine() override;
    bool keyWaiting() override { return true; }
    void restore() override { ++restoreCount_; }

    const std::string& transcript() const noexcept { return transcript_; }
    int restoreCount() const noexcept { return restoreCount_; }

private:
    std::string transcript_;
    int restoreCount_ = 0;
};

// A display with no window: keys come from a script typed ahead in full, and
// the run stops once the program waits and the script is used up, after its
// waiting loop has drawn what a user would see there.
class ScriptedBackEnd final : public DisplayBackEnd {
public:
    explicit ScriptedBackEnd(std::vector<std::string> keys = {}, bool graphicsAvailable = true);

    void openGraphicsDisplay() override;
    void restoreStartDisplay() override;
    void waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                     std::optional<std::chrono::milliseconds> timeout) override;
    StartModeConsole& startModeConsole() override { return console_; }

    // Where the script is used up, `action` runs before the run is stopped:
    // a program with nothing left to do but keep the screen ends there, so
    // that the stop is never raised (the first exception a process raises
    // costs more than the rest of a short run's ending). Without one, or
    // should it return, the run stops with ProgramStop(0).
    void atScriptEnd(std::function<void(const EmulatedScreen&)> action) { scriptEnd_ = std::move(action); }

    const RecordingConsole& console() const noexcept { return console_; }
    bool graphicsOpen() const noexcept { return graphicsOpen_; }
    int restoreCount() const noexcept { return restoreCount_; }

private:
    [[noreturn]] void stop(const EmulatedScreen& screen);

    std::vector<std::string> script_;
    std::function<void(const EmulatedScreen&)> scriptEnd_;
    std::size_t nextKey_ = 0;
    int idlePolls_ = 0;
    bool graphicsAvailable_ = true;
    bool graphicsOpen_ = false;
    int restoreCount_ = 0;
    RecordingConsole console_;
};

} // namespace biorhythm
