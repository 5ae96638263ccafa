#include "platform/window/PointerHiding.h"

namespace biorhythm {

void PointerHiding::opened(bool fullScreen, Clock::time_point now)
{
    fullScreenChanged(fullScreen, now);
}

void PointerHiding::moved(Clock::time_point now)
{
    hideAt_ = now + stillTime;
}

void PointerHiding::fullScreenChanged(bool fullScreen, Clock::time_point now)
{
    if (fullScreen) {
        hideAt_.reset();
    } else {
        moved(now);
    }
}

std::optional<PointerHiding::Clock::time_point> PointerHiding::nextChange(Clock::time_point now) const
{
    if (shown(now)) {
        return hideAt_;
    }
    return std::nullopt;
}

} // namespace biorhythm
