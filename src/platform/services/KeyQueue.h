#pragma once

#include "platform/services/PcKeys.h"

#include <cstdint>
#include <deque>
#include <string>

namespace biorhythm {

// Key presses in the order typed, so that a key pressed while the program is
// busy answers its next question. Each key is one character, or two (code 0
// and the scan code) for a key without a character: PcKeys.h names them.
class KeyQueue {
public:
    void push(std::string key) { keys_.push_back(std::move(key)); }
    bool empty() const noexcept { return keys_.empty(); }
    std::size_t size() const noexcept { return keys_.size(); }
    std::string pop()
    {
        if (keys_.empty()) {
            return {};
        }
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        ++readCount_;
        return key;
    }
    // How many keys the program has taken so far, so that a back end can
    // tell when the next one after a moment was read.
    std::uint64_t readCount() const noexcept { return readCount_; }

private:
    std::deque<std::string> keys_;
    std::uint64_t readCount_ = 0;
};

} // namespace biorhythm
