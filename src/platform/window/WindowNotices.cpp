/*
 * Holds up to three messages side by side and answers which one shows: what a key did, then a
 * refusal, then the hint. The first and last end by the clock, the refusal by the count of keys
 * read. Time comes only from the caller, so an overdue message still shows until expire() is
 * called; nextChange() says when that is due.
 */
#include "platform/window/WindowNotices.h"

#include <utility>

namespace biorhythm {

void WindowNotices::start(std::string hint, Clock::time_point now)
{
    hint_ = Hint{.title = std::move(hint), .until = now + hintTime};
}

void WindowNotices::refuse(std::string reason, std::uint64_t keysRead)
{
    refusal_ = Refusal{.reason = std::move(reason), .keysRead = keysRead};
}

void WindowNotices::keysRead(std::uint64_t keysRead)
{
    // Reporting the same count again changes nothing: a refusal made at 7 keys stands at 7 and
    // goes at 8.
    if (refusal_ && keysRead > refusal_->keysRead) {
        refusal_.reset();
    }
}

void WindowNotices::tell(std::string title, BandText band, Clock::time_point now)
{
    told_ = Told{.title = std::move(title), .band = std::move(band), .until = now + toldTime};
}

void WindowNotices::expire(Clock::time_point now)
{
    if (told_ && now >= told_->until) {
        told_.reset();
    }
    if (hint_ && now >= hint_->until) {
        hint_.reset();
    }
}

std::string WindowNotices::title() const
{
    if (told_) {
        return told_->title;
    }
    if (refusal_) {
        return refusal_->reason;
    }
    return hint_ ? hint_->title : std::string();
}

BandText WindowNotices::band() const
{
    if (told_) {
        return told_->band;
    }
    if (refusal_) {
        return BandText{.text = refusal_->reason, .fixedLength = std::nullopt};
    }
    return {};
}

std::optional<WindowNotices::Clock::time_point> WindowNotices::nextChange() const
{
    // The refusal has no part here, as it waits for a key and not for a time.
    std::optional<Clock::time_point> next;
    for (const std::optional<Clock::time_point> due :
         {told_ ? std::optional(told_->until) : std::nullopt, hint_ ? std::optional(hint_->until) : std::nullopt}) {
        if (due && (!next || *due < *next)) {
            next = due;
        }
    }
    return next;
}

} // namespace biorhythm
