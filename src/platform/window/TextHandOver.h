#pragma once

#include "platform/window/ClipboardReader.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace biorhythm {

// Where a selection transfer's thread leaves the text for the paste that
// waits for it. The first text given is kept; any given after it, or after
// the paste stopped waiting, is dropped.
class TextHandOver {
public:
    void give(ClipboardText text);
    // The text, once given, or nothing when `limit` passes first.
    std::optional<ClipboardText> waitFor(std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable given_;
    std::optional<ClipboardText> text_;
};

} // namespace biorhythm
