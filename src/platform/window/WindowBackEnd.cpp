#include "platform/window/WindowBackEnd.h"

#include "platform/EmulatedScreen.h"
#include "platform/Screenshot.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/SdlWindow.h"
#include "runtime/ProgramFailure.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <thread>

namespace biorhythm {

namespace {

// How long to pause where SDL cannot wait for events, so as never to spin.
constexpr std::chrono::milliseconds idlePause{50};

// How long the title names a saved screenshot.
constexpr std::chrono::seconds savedTitleTime{2};

// What the events of one wait ask of the window besides keys.
struct EventOutcome {
    bool redraw = false;
    bool reload = false;
    bool saveScreen = false;
};

EventOutcome handleEvent(const SDL_Event& event, SdlWindow& window, KeyQueue& keys)
{
    EventOutcome outcome;
    switch (event.type) {
    case SDL_QUIT:
        throw ProgramStop(0);
    case SDL_WINDOWEVENT:
        window.fitFrame();
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw ProgramStop(0);
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            outcome.redraw = true;
            break;
        // The window's pixels are made anew: the picture is drawn again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            outcome.reload = true;
            break;
        default:
            outcome.redraw = window.showsChangesOnlyWithAFrame();
            break;
        }
        return outcome;
    // The renderer lost its textures (a graphics driver reset).
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        outcome.reload = true;
        return outcome;
    default:
        break;
    }
    TranslatedEvent translated = translateEvent(event);
    switch (translated.command) {
    case WindowCommand::toggleFullscreen:
        window.toggleFullscreen();
        break;
    case WindowCommand::close:
        throw ProgramStop(0);
    case WindowCommand::saveScreen:
        outcome.saveScreen = true;
        break;
    case WindowCommand::none:
        break;
    }
    for (std::string& key : translated.keys) {
        keys.push(std::move(key));
    }
    return outcome;
}

// Rounded up, so that a wait never ends just before its deadline and then
// has to wait again for nothing.
int waitMilliseconds(std::chrono::steady_clock::duration remaining)
{
    constexpr std::chrono::milliseconds::rep longestWait = 24 * 60 * 60 * 1000;
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(milliseconds, 0, longestWait));
}

} // namespace

WindowBackEnd::WindowBackEnd() = default;

WindowBackEnd::~WindowBackEnd() = default;

void WindowBackEnd::openGraphicsDisplay()
{
    if (window_) {
        return;
    }
    window_ = std::make_unique<SdlWindow>();
    shownChangeCount_.reset();
    lookedAtChangeCount_.reset();
    lastLookFoundNothing_ = false;
    redrawPending_ = false;
    reloadPending_ = false;
    titleRestoreAt_.reset();
}

void WindowBackEnd::restoreStartDisplay()
{
    window_.reset();
    shownChangeCount_.reset();
    lookedAtChangeCount_.reset();
    lastLookFoundNothing_ = false;
    redrawPending_ = false;
    reloadPending_ = false;
    titleRestoreAt_.reset();
    console_.restore();
}

void WindowBackEnd::waitForKeys(const EmulatedScreen& screen, KeyQueue& keys,
                                std::optional<std::chrono::milliseconds> timeout)
{
    if (!window_) {
        // Keys come only from the window; without one there is nothing to
        // wait for but the time.
        std::this_thread::sleep_for(timeout.value_or(idlePause));
        return;
    }
    // A look without waiting comes while the program is still drawing; the
    // picture is shown once, when it waits, and a window uncovered before
    // then waits for it too.
    const bool waits = !timeout || timeout->count() > 0;
    const bool unchangedSinceLastLook = lookedAtChangeCount_ == screen.changeCount();
    if (waits) {
        if (shownChangeCount_ != screen.changeCount()) {
            window_->show(screen);
            shownChangeCount_ = screen.changeCount();
        } else if (reloadPending_) {
            window_->show(screen);
        } else if (redrawPending_) {
            window_->redraw();
        }
        redrawPending_ = false;
        reloadPending_ = false;
    }
    // The caller polls: a timed look that finds the screen as the last look
    // left it, after that look found nothing, would find nothing again and
    // again. Until something arrives there is nothing to do, so the wait
    // lasts until then.
    if (waits && unchangedSinceLastLook && lastLookFoundNothing_) {
        timeout.reset();
    }
    lookedAtChangeCount_ = screen.changeCount();
    lastLookFoundNothing_ = true;

    const std::size_t keyCountBefore = keys.size();
    const Clock::time_point deadline = Clock::now() + timeout.value_or(std::chrono::milliseconds{0});
    while (true) {
        restoreTitleWhenDue();
        // The wait also ends when the title is due back.
        std::optional<Clock::time_point> wakeAt = titleRestoreAt_;
        if (timeout && (!wakeAt || deadline < *wakeAt)) {
            wakeAt = deadline;
        }
        SDL_Event event{};
        int eventWaiting = 0;
        if (!wakeAt) {
            eventWaiting = SDL_WaitEvent(&event);
            if (eventWaiting == 0) {
                // SDL could not wait; pause rather than spin.
                std::this_thread::sleep_for(idlePause);
            }
        } else {
            const int remaining = waitMilliseconds(*wakeAt - Clock::now());
            eventWaiting = remaining > 0 ? SDL_WaitEventTimeout(&event, remaining) : SDL_PollEvent(&event);
        }
        EventOutcome outcome;
        while (eventWaiting != 0) {
            lastLookFoundNothing_ = false;
            const EventOutcome one = handleEvent(event, *window_, keys);
            outcome.redraw = outcome.redraw || one.redraw;
            outcome.reload = outcome.reload || one.reload;
            if (one.saveScreen) {
                saveScreen(screen);
            }
            eventWaiting = SDL_PollEvent(&event);
        }
        if (!waits) {
            redrawPending_ = redrawPending_ || outcome.redraw;
            reloadPending_ = reloadPending_ || outcome.reload;
        } else if (outcome.reload) {
            window_->show(screen);
        } else if (outcome.redraw) {
            window_->redraw();
        }
        if (keys.size() > keyCountBefore || (timeout && Clock::now() >= deadline)) {
            return;
        }
    }
}

void WindowBackEnd::saveScreen(const EmulatedScreen& screen)
{
    ScreenshotReport report;
    try {
        const std::time_t now = std::time(nullptr);
        std::tm localTime{};
        localtime_r(&now, &localTime);
        const std::filesystem::path directory =
            screenshotDirectory(PicturesEnvironment{.picturesDirectory = std::getenv("XDG_PICTURES_DIR"),
                                                    .home = std::getenv("HOME"),
                                                    .configHome = std::getenv("XDG_CONFIG_HOME")});
        report = savedScreenshotReport(saveScreenshot(screen, directory, localTime));
    } catch (const std::exception& error) {
        report = failedScreenshotReport(error.what());
    }
    std::fprintf(stderr, "%s\n", report.message.c_str());
    std::fflush(stderr);
    window_->setTitle(report.title);
    titleRestoreAt_ = Clock::now() + savedTitleTime;
}

void WindowBackEnd::restoreTitleWhenDue()
{
    if (titleRestoreAt_ && Clock::now() >= *titleRestoreAt_) {
        window_->setTitle("");
        titleRestoreAt_.reset();
    }
}

} // namespace biorhythm
