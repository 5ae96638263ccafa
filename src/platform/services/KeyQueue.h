#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace biorhythm {

// Key presses in the order typed, so that a key pressed while the program is
// busy answers its next question. Each key is one character, or two (code 0
// and the scan code) for a key without a character.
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

// Keys without a character, as code 0 followed by one of these scan codes.
namespace scanCode {
inline constexpr char up = 72;
inline constexpr char left = 75;
inline constexpr char right = 77;
inline constexpr char down = 80;
inline constexpr char home = 71;
inline constexpr char end = 79;
inline constexpr char pageUp = 73;
inline constexpr char pageDown = 81;
inline constexpr char insert = 82;
inline constexpr char del = 83;
inline constexpr char f1 = 59; // F1 to F10 are 59 to 68
inline constexpr char f11 = static_cast<char>(133);
inline constexpr char f12 = static_cast<char>(134);
} // namespace scanCode

inline std::string extendedKey(char code)
{
    return std::string{'\0', code};
}

} // namespace biorhythm
