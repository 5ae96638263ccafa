#include "platform/window/WindowBackEnd.h"

#include "platform/screen/EmulatedScreen.h"
#include "platform/text/CodePage437Text.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/PasteReport.h"
#include "platform/window/PastedText.h"
#include "platform/window/Screenshot.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/SettingsFile.h"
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

// How long the title names a saved screenshot, a new scaling mode or palette.
constexpr std::chrono::seconds titleNoticeTime{2};

// What the events of one wait ask of the window besides keys.
struct EventOutcome {
    bool redraw = false;
    bool reload = false;
    // A key the window keeps, or one that typed something.
    bool keyPressed = false;
    WindowCommand command = WindowCommand::none;
};

EventOutcome handleEvent(const SDL_Event& event, SdlWindow& window, KeyQueue& keys)
{
    EventOutcome outcome;
    switch (event.type) {
    case SDL_QUIT:
        if (window.displayLost()) {
            reportLostCompositor();
            throw ProgramStop(1);
        }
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
    default:
        break;
    }
    TranslatedEvent translated = translateEvent(event);
    if (translated.command == WindowCommand::close) {
        throw ProgramStop(0);
    }
    outcome.command = translated.command;
    outcome.keyPressed = translated.command != WindowCommand::none || !translated.keys.empty();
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
    if (!settings_) {
        settingsPath_ = settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        LoadedSettings loaded = settingsPath_ ? loadSettings(*settingsPath_) : LoadedSettings{};
        if (!loaded.message.empty()) {
            std::fprintf(stderr, "%s\n", loaded.message.c_str());
            std::fflush(stderr);
        }
        settings_ = loaded.settings;
        if (!loaded.keepable) {
            settingsPath_.reset();
        }
    }
    replaceWindow(std::make_unique<SdlWindow>(*settings_));
}

void WindowBackEnd::restoreStartDisplay()
{
    replaceWindow(nullptr);
    console_.restore();
}

void WindowBackEnd::replaceWindow(std::unique_ptr<SdlWindow> window)
{
    window_ = std::move(window);
    state_ = WindowState{};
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
    if (waits) {
        showChanges(screen);
    }
    drainEvents(screen, keys, waits, chooseWait(screen, waits, timeout));
}

void WindowBackEnd::showRefusal(std::string message)
{
    refusal_ = std::move(message);
    if (window_) {
        state_.refusalShown = false;
    }
}

void WindowBackEnd::showChanges(const EmulatedScreen& screen)
{
    if (!refusal_.empty() && !state_.refusalShown) {
        window_->setTitle(refusal_);
        window_->setNotice(codePage437FromUtf8(refusal_));
        state_.titleRestoreAt.reset();
        state_.bandGoesWithTitle = false;
        state_.refusalShown = true;
        // Only full screen draws it into the window's pixels.
        state_.reloadPending = state_.reloadPending || window_->fullscreen();
    }
    if (state_.shownChangeCount != screen.changeCount()) {
        window_->show(screen);
        state_.shownChangeCount = screen.changeCount();
    } else if (state_.reloadPending) {
        window_->show(screen);
    } else if (state_.redrawPending) {
        window_->redraw();
    }
    state_.redrawPending = false;
    state_.reloadPending = false;
}

std::optional<std::chrono::milliseconds> WindowBackEnd::chooseWait(const EmulatedScreen& screen, bool waits,
                                                                   std::optional<std::chrono::milliseconds> timeout)
{
    // The caller polls: a timed look that finds the screen as the last look
    // left it, after that look found nothing, would find nothing again and
    // again. Until something arrives there is nothing to do, so the wait
    // lasts until then.
    const bool unchangedSinceLastLook = state_.lookedAtChangeCount == screen.changeCount();
    if (waits && unchangedSinceLastLook && state_.lastLookFoundNothing) {
        timeout.reset();
    }
    state_.lookedAtChangeCount = screen.changeCount();
    state_.lastLookFoundNothing = true;
    return timeout;
}

void WindowBackEnd::drainEvents(const EmulatedScreen& screen, KeyQueue& keys, bool waits,
                                std::optional<std::chrono::milliseconds> timeout)
{
    const std::size_t keyCountBefore = keys.size();
    const Clock::time_point deadline = Clock::now() + timeout.value_or(std::chrono::milliseconds{0});
    while (true) {
        restoreTitleWhenDue();
        // The wait also ends when the title is due back.
        std::optional<Clock::time_point> wakeAt = state_.titleRestoreAt;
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
            state_.lastLookFoundNothing = false;
            const EventOutcome one = handleEvent(event, *window_, keys);
            outcome.redraw = outcome.redraw || one.redraw;
            outcome.reload = outcome.reload || one.reload;
            if (one.keyPressed && dismissRefusal()) {
                outcome.reload = true;
            }
            switch (one.command) {
            case WindowCommand::toggleFullscreen:
                window_->toggleFullscreen();
                keepSettings();
                break;
            case WindowCommand::cycleScaling:
                window_->setScaling(nextScalingMode(window_->scaling()));
                outcome.reload = true;
                showTitleForAWhile(std::string(scalingModeTitle(window_->scaling())));
                keepSettings();
                break;
            case WindowCommand::switchPalette:
                switchPalette();
                outcome.reload = true;
                break;
            case WindowCommand::saveScreen:
                saveScreen(screen);
                break;
            case WindowCommand::paste:
                paste(PasteSource::clipboard, keys);
                break;
            case WindowCommand::pasteSelection:
                paste(PasteSource::primary, keys);
                break;
            case WindowCommand::close:
            case WindowCommand::none:
                break;
            }
            eventWaiting = SDL_PollEvent(&event);
        }
        if (!waits) {
            state_.redrawPending = state_.redrawPending || outcome.redraw;
            state_.reloadPending = state_.reloadPending || outcome.reload;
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
        report = savedScreenshotReport(saveScreenshot(screen, directory, localTime, window_->palette()));
    } catch (const std::exception& error) {
        report = failedScreenshotReport(error.what());
    }
    std::fprintf(stderr, "%s\n", report.message.c_str());
    std::fflush(stderr);
    showTitleForAWhile(report.title);
}

void WindowBackEnd::paste(PasteSource source, KeyQueue& keys)
{
    ClipboardText text = clipboard_.read(source);
    if (const std::optional<PasteReport> report = pasteReport(text.outcome, source)) {
        std::fprintf(stderr, "%s\n", report->message.c_str());
        std::fflush(stderr);
        showTitleForAWhile(report->title);
        return;
    }
    for (std::string& key : pastedKeys(text.text)) {
        keys.push(std::move(key));
    }
}

void WindowBackEnd::showTitleForAWhile(const std::string& title)
{
    window_->setTitle(title);
    state_.titleRestoreAt = Clock::now() + titleNoticeTime;
}

// Full screen shows no title: the band names the palette there, for as
// long as the title would.
void WindowBackEnd::switchPalette()
{
    window_->setPalette(otherPaletteChoice(window_->palette()));
    const std::string title(paletteTitle(window_->palette()));
    showTitleForAWhile(title);
    window_->setNotice(codePage437FromUtf8(title));
    state_.bandGoesWithTitle = true;
    keepSettings();
}

bool WindowBackEnd::dismissRefusal()
{
    if (refusal_.empty()) {
        return false;
    }
    refusal_.clear();
    if (!state_.refusalShown) {
        return false;
    }
    state_.refusalShown = false;
    window_->setTitle("");
    window_->setNotice("");
    return window_->fullscreen();
}

void WindowBackEnd::keepSettings()
{
    const WindowSettings now{
        .scaling = window_->scaling(), .fullScreen = window_->fullscreen(), .palette = window_->palette()};
    if (!settingsPath_ || now == settings_) {
        return;
    }
    settings_ = now;
    try {
        saveSettings(*settingsPath_, now);
    } catch (const std::exception& error) {
        // Said once: the settings are kept no more in this run, rather than
        // the same failure named at every change.
        std::fprintf(stderr, "biorhythm: cannot keep the window's settings: %s\n", error.what());
        std::fflush(stderr);
        settingsPath_.reset();
    }
}

void WindowBackEnd::restoreTitleWhenDue()
{
    if (state_.titleRestoreAt && Clock::now() >= *state_.titleRestoreAt) {
        window_->setTitle("");
        state_.titleRestoreAt.reset();
        if (state_.bandGoesWithTitle) {
            state_.bandGoesWithTitle = false;
            window_->setNotice("");
            window_->redraw();
        }
    }
}

} // namespace biorhythm
