/*
 * Passes one text between threads: a mutex guards it and a condition variable wakes whoever waits.
 */
#include "platform/window/TextHandOver.h"

#include <utility>

namespace biorhythm {

void TextHandOver::give(ClipboardText text)
{
    {
        const std::scoped_lock lock(mutex_);
        if (text_) {
            return;
        }
        text_ = std::move(text);
    }
    given_.notify_all();
}

std::optional<ClipboardText> TextHandOver::waitFor(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    // The condition also catches a text given before the wait began.
    given_.wait_for(lock, limit, [this] { return text_.has_value(); });
    return text_;
}

} // namespace biorhythm
