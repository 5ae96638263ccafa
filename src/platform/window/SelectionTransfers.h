#pragma once

#include "platform/window/ClipboardReader.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace biorhythm {

// The X selection transfers of one window's pastes, each on a thread of its
// own that may outlive the paste that started it.
class SelectionTransfers {
public:
    SelectionTransfers();
    // Stops the transfers still going and waits for their threads.
    ~SelectionTransfers();
    SelectionTransfers(const SelectionTransfers&) = delete;
    SelectionTransfers& operator=(const SelectionTransfers&) = delete;

    // Starts a transfer of the selection `selectionName` and waits at most
    // `answerTime` for its text.
    ClipboardText read(const char* selectionName, std::chrono::milliseconds answerTime);

private:
    struct Transfer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void joinFinished();

    // Readable once the transfers are to stop: its write end is written
    // once, and never read from.
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::vector<Transfer> transfers_;
};

} // namespace biorhythm
