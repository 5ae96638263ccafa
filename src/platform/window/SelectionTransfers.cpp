#include "platform/window/SelectionTransfers.h"

#include "platform/window/TextHandOver.h"
#include "platform/window/X11SelectionTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <system_error>

namespace biorhythm {

SelectionTransfers::SelectionTransfers()
{
    std::array<int, 2> ends{-1, -1};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe for the paste threads");
    }
    stopRead_ = ends[0];
    stopWrite_ = ends[1];
}

SelectionTransfers::~SelectionTransfers()
{
    const char stop = 1;
    if (write(stopWrite_, &stop, 1) != 1) {
        // The pipe is empty and open at both ends, so the byte always fits;
        // should it not, the transfers end by themselves within the owner's
        // patience.
    }
    for (Transfer& transfer : transfers_) {
        transfer.thread.join();
    }
    close(stopWrite_);
    close(stopRead_);
}

ClipboardText SelectionTransfers::read(const char* selectionName, std::chrono::milliseconds answerTime)
{
    joinFinished();
    auto handOver = std::make_shared<TextHandOver>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([selectionName, stopDescriptor = stopRead_, handOver, done] {
            try {
                transferX11Selection(selectionName, stopDescriptor, *handOver);
            } catch (const std::exception&) {
                // Out of memory for the text: the paste types nothing.
                handOver->give({.outcome = PasteOutcome::noAnswer, .text = {}});
            }
            done->store(true);
        });
        transfers_.push_back(Transfer{.thread = std::move(thread), .done = done});
    } catch (const std::system_error&) {
        return {.outcome = PasteOutcome::noAnswer, .text = {}};
    }
    return handOver->waitFor(answerTime).value_or(ClipboardText{.outcome = PasteOutcome::noAnswer, .text = {}});
}

void SelectionTransfers::joinFinished()
{
    const auto finished = std::partition(transfers_.begin(), transfers_.end(),
                                         [](const Transfer& transfer) { return !transfer.done->load(); });
    for (auto transfer = finished; transfer != transfers_.end(); ++transfer) {
        transfer->thread.join();
    }
    transfers_.erase(finished, transfers_.end());
}

} // namespace biorhythm
