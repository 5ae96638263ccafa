/*
 * Reads an X selection on a thread of its own, so that a slow or silent owner holds up a paste no
 * longer than its answer time. read() joins the threads that are done, waits for an earlier
 * transfer of the same selection, then starts a new one and waits for its text. A shared
 * TextHandOver brings the text back, a future tells when a thread is done, and one pipe tells them
 * all to stop.
 */
#include "platform/window/SelectionTransfers.h"

#include "platform/window/TextHandOver.h"
#include "platform/window/X11SelectionTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace biorhythm {

namespace {

using Clock = std::chrono::steady_clock;

ClipboardText noAnswer()
{
    return {.outcome = PasteOutcome::noAnswer, .text = {}};
}

bool isOver(const std::shared_future<void>& over)
{
    return over.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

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
        // The pipe is empty and open at both ends, so the byte always fits.
    }
    // A thread may still be watching stopRead_, so both ends stay open until the last one is
    // joined.
    for (Transfer& transfer : transfers_) {
        transfer.thread.join();
    }
    close(stopWrite_);
    close(stopRead_);
}

ClipboardText SelectionTransfers::read(const std::string& selectionName, std::chrono::milliseconds answerTime)
{
    // One deadline covers both waits: of 500 ms, 200 spent on an earlier transfer leave 300 for
    // the new one.
    const Clock::time_point deadline = Clock::now() + answerTime;
    joinFinished();
    const auto earlier = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& transfer) {
        return transfer.selectionName == selectionName;
    });
    if (earlier != transfers_.end()) {
        // Most often the end of a large text still coming; else the owner
        // has not answered it, nor would it answer another.
        if (earlier->over.wait_until(deadline) != std::future_status::ready) {
            return noAnswer();
        }
        earlier->thread.join();
        transfers_.erase(earlier);
    }
    // Owned by the thread as well, which may give its text after read() has timed out and
    // returned.
    auto handOver = std::make_shared<TextHandOver>();
    std::promise<void> over;
    std::shared_future<void> overFuture = over.get_future().share();
    try {
        std::thread thread([selectionName, stopDescriptor = stopRead_, handOver, over = std::move(over)]() mutable {
            try {
                transferX11Selection(selectionName.c_str(), stopDescriptor, *handOver);
            } catch (const std::exception&) {
                // Out of memory for the text: the paste types nothing.
                handOver->give(noAnswer());
            }
            // Set last, after a failure too, so that a join that follows it waits only for the
            // thread to return.
            over.set_value();
        });
        transfers_.push_back(
            Transfer{.selectionName = selectionName, .thread = std::move(thread), .over = std::move(overFuture)});
    } catch (const std::system_error&) {
        return noAnswer();
    }
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The deadline may have passed by now; the negative remainder then becomes a wait of 0 ms.
    return handOver->waitFor(std::max(remaining, std::chrono::milliseconds(0))).value_or(noAnswer());
}

void SelectionTransfers::joinFinished()
{
    // Running transfers go to the front and finished ones behind them. Those are joined before
    // they are erased, since destroying a joinable std::thread ends the program.
    const auto finished = std::partition(transfers_.begin(), transfers_.end(),
                                         [](const Transfer& transfer) { return !isOver(transfer.over); });
    for (auto transfer = finished; transfer != transfers_.end(); ++transfer) {
        transfer->thread.join();
    }
    transfers_.erase(finished, transfers_.end());
}

} // namespace biorhythm
