#pragma once

#include "platform/window/ClipboardReader.h"

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace biorhythm {

// The X selection transfers of one window's pastes, each on a thread of its
// own that may outlive the paste that started it, and at most one at a time
// for each selection: an owner that has not answered the last request is
// not asked again.
class SelectionTransfers {
public:
    SelectionTransfers();
    // Stops the transfers still going and waits for their threads.
    ~SelectionTransfers();
    SelectionTransfers(const SelectionTransfers&) = delete;
    SelectionTransfers& operator=(const SelectionTransfers&) = delete;

    // Starts a transfer of the selection `selectionName`, once the last one
    // of it is over, and waits at most `answerTime` in all for its text.
    ClipboardText read(const std::string& selectionName, std::chrono::milliseconds answerTime);

private:
    struct Transfer {
        std::string selectionName;
        std::thread thread;
        std::shared_future<void> over;
    };

    void joinFinished();

    // Readable once the transfers are to stop: its write end is written
    // once, and never read from.
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::vector<Transfer> transfers_;
};

} // namespace biorhythm
