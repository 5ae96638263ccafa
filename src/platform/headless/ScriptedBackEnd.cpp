/*
 * Runs the program without screen or keyboard: console calls become text in a transcript, and keys
 * come from a script. The first wait queues the whole script at once. Later waits find it used up
 * and lead to the end of the run, by way of the action set for that moment, if there is one.
 */
#include "platform/headless/ScriptedBackEnd.h"

#include "runtime/ProgramFailure.h"

namespace biorhythm {

void RecordingConsole::clear()
{
    transcript_ += "[clear]";
}

void RecordingConsole::moveCursor(int row, int column)
{
    // Row 3, column 5 is recorded as "[at 3,5]".
    transcript_ += "[at " + std::to_string(row) + "," + std::to_string(column) + "]";
}

void RecordingConsole::print(std::string_view text)
{
    transcript_ += text;
}

void RecordingConsole::endLine()
{
    transcript_ += "\n";
}

ScriptedBackEnd::ScriptedBackEnd(std::vector<std::string> keys, bool graphicsAvailable)
    : script_(std::move(keys)), graphicsAvailable_(graphicsAvailable)
{
}

void ScriptedBackEnd::openGraphicsDisplay()
{
    if (!graphicsAvailable_) {
        throw ProgramFailure(FailureCode::invalidArgument);
    }
    graphicsOpen_ = true;
}

void ScriptedBackEnd::restoreStartDisplay()
{
    graphicsOpen_ = false;
    ++restoreCount_;
}

void ScriptedBackEnd::stop(const EmulatedScreen& screen)
{
    if (scriptEnd_) {
        scriptEnd_(screen);
    }
    // Reached also when the action returns, so control never goes back to the waiting program.
    throw ProgramStop(0);
}

void ScriptedBackEnd::waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                                  std::optional<std::chrono::milliseconds> timeout)
{
    if (nextKey_ < script_.size()) {
        while (nextKey_ < script_.size()) {
            keys.push(std::move(script_[nextKey_++]));
        }
        idlePolls_ = 0;
        return;
    }
    // With no time limit and no keys left, this wait could never end.
    if (!timeout) {
        stop(screen);
    }
    // A zero timeout only looks for keys without waiting, so it does not count as an idle round.
    if (timeout->count() == 0) {
        return;
    }
    // A polling loop has had one round to draw its waiting picture.
    if (++idlePolls_ >= 2) {
        stop(screen);
    }
}

} // namespace biorhythm
