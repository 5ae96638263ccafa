#include "platform/window/WindowBackEnd.h"

#include "platform/files/FileNames.h"
#include "platform/files/UserFolders.h"
#include "platform/screen/EmulatedScreen.h"
#include "platform/services/Clock.h"
#include "platform/text/CodePage437Text.h"
#include "platform/text/EscapedText.h"
#include "platform/window/HelpOverlay.h"
#include "platform/window/PasteReport.h"
#include "platform/window/PastedText.h"
#include "platform/window/RememberedBirthDate.h"
#include "platform/window/Screenshot.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/SettingsFile.h"
#include "platform/window/WindowEvents.h"
#include "runtime/ProgramFailure.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <thread>

namespace biorhythm {

namespace {

// How long to pause where SDL cannot wait for events, so as never to spin.
constexpr std::chrono::milliseconds idlePause{50};

constexpr const char* startHint = "Biorhythms - Ctrl+F1: the window's keys";

std::vector<std::string> inCodePage437(const std::vector<std::string>& lines)
{
    std::vector<std::string> converted;
    converted.reserve(lines.size());
    for (const std::string& line : lines) {
        converted.push_back(codePage437FromUtf8(line));
    }
    return converted;
}

void tellStandardError(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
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
        settingsPath_ = settingsPath(keptFilesFolder());
        LoadedSettings loaded = settingsPath_ ? loadSettings(*settingsPath_) : LoadedSettings{};
        if (!loaded.message.empty()) {
            tellStandardError(loaded.message);
            settingsFileFaulty_ = true;
        }
        settings_ = loaded.settings;
        if (!loaded.keepable) {
            settingsPath_.reset();
        }
        windowPlace_ = settings_->windowPlace;
    }
    WindowSettings opening = *settings_;
    opening.windowPlace = windowPlace_;
    replaceWindow(std::make_unique<SdlWindow>(opening));
    if (!hintGiven_) {
        hintGiven_ = true;
        notices_.start(startHint, Clock::now());
    }
    state_.pointer.opened(window_->fullscreen(), Clock::now());
}

void WindowBackEnd::restoreStartDisplay()
{
    // A file that could not be understood is left for its owner to mend
    // until a setting is changed on purpose; the window's place alone does
    // not count.
    if (window_ && !settingsFileFaulty_) {
        keepSettings();
    }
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
    notices_.keysRead(keys.readCount());
    // A look without waiting comes while the program is still drawing; the
    // picture is shown once, when it waits, and a window uncovered before
    // then waits for it too.
    const bool waits = !timeout || timeout->count() > 0;
    if (waits) {
        showChanges(screen);
    }
    drainEvents(screen, keys, waits, chooseWait(screen, waits, timeout));
}

void WindowBackEnd::showRefusal(std::string message, std::uint64_t keysRead)
{
    notices_.refuse(std::move(message), keysRead);
}

void WindowBackEnd::showChanges(const EmulatedScreen& screen)
{
    applyNotices();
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

void WindowBackEnd::applyNotices()
{
    const Clock::time_point now = Clock::now();
    notices_.expire(now);
    // The band first: once the title tells of a notice, the band shows it
    // too, so whoever watches the title sees both.
    BandText band = notices_.band();
    if (band != state_.shownBand) {
        window_->setNotice(band);
        state_.shownBand = std::move(band);
        // The pixels last shown, with the band: a screen still being drawn
        // is shown only once it is whole.
        if (window_->fullscreen()) {
            window_->redraw();
        }
    }
    std::string title = notices_.title();
    if (title != state_.shownTitle) {
        window_->setTitle(title);
        state_.shownTitle = std::move(title);
    }
    const bool pointerShown = state_.pointer.shown(now);
    if (pointerShown != state_.pointerShown) {
        window_->showPointer(pointerShown);
        state_.pointerShown = pointerShown;
    }
}

std::optional<WindowBackEnd::Clock::time_point> WindowBackEnd::nextWake() const
{
    std::optional<Clock::time_point> wake = notices_.nextChange();
    const std::optional<Clock::time_point> pointer = state_.pointer.nextChange(Clock::now());
    if (pointer && (!wake || *pointer < *wake)) {
        wake = pointer;
    }
    return wake;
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
        // The wait also ends when a notice or the pointer is due to change.
        std::optional<Clock::time_point> wakeAt = nextWake();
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
        bool reload = false;
        bool redraw = false;
        while (eventWaiting != 0) {
            state_.lastLookFoundNothing = false;
            handleOne(event, screen, keys, reload, redraw);
            eventWaiting = SDL_PollEvent(&event);
        }
        applyNotices();
        if (!waits) {
            state_.redrawPending = state_.redrawPending || redraw;
            state_.reloadPending = state_.reloadPending || reload;
        } else if (reload) {
            window_->show(screen);
        } else if (redraw) {
            window_->redraw();
        }
        if (keys.size() > keyCountBefore || (timeout && Clock::now() >= deadline)) {
            return;
        }
    }
}

void WindowBackEnd::handleOne(const SDL_Event& event, const EmulatedScreen& screen, KeyQueue& keys, bool& reload,
                              bool& redraw)
{
    if (takenByHelp(event)) {
        return;
    }
    const EventOutcome outcome = handleWindowEvent(event, *window_, keys);
    redraw = redraw || outcome.redraw;
    reload = reload || outcome.reload;
    if (outcome.moved) {
        state_.pointer.moved(Clock::now());
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (std::optional<PixelRectangle> place = window_->windowedPlace()) {
            windowPlace_ = place;
        }
    }
    runCommand(outcome.command, screen, keys, reload);
}

void WindowBackEnd::runCommand(WindowCommand command, const EmulatedScreen& screen, KeyQueue& keys, bool& reload)
{
    switch (command) {
    case WindowCommand::toggleFullscreen:
        window_->toggleFullscreen();
        state_.pointer.fullScreenChanged(window_->fullscreen(), Clock::now());
        keepSettings();
        break;
    case WindowCommand::cycleScaling:
        window_->setScaling(nextScalingMode(window_->scaling()));
        reload = true;
        tell(std::string(scalingModeTitle(window_->scaling())), BandText{});
        keepSettings();
        break;
    case WindowCommand::saveScreen:
        saveScreen(screen);
        break;
    case WindowCommand::switchPalette:
        switchPalette();
        reload = true;
        break;
    case WindowCommand::paste:
        paste(PasteSource::clipboard, keys);
        break;
    case WindowCommand::pasteSelection:
        paste(PasteSource::primary, keys);
        break;
    case WindowCommand::showHelp:
        setHelp(true);
        break;
    case WindowCommand::keepBirthDate:
        keepBirthDate();
        break;
    case WindowCommand::close:
    case WindowCommand::none:
        break;
    }
}

bool WindowBackEnd::takenByHelp(const SDL_Event& event)
{
    if (event.type == SDL_TEXTINPUT && state_.textOfThatKeyPending) {
        state_.textOfThatKeyPending = false;
        return true;
    }
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    state_.textOfThatKeyPending = false;
    if (!state_.helpShown || modifierAlone(event)) {
        return false;
    }
    setHelp(false);
    // A key the window keeps still does its work (Ctrl+Q still ends the
    // program); one for the program, or the help key, only took the help
    // away, its text with it.
    const WindowCommand command = translateEvent(event).command;
    if (command != WindowCommand::none && command != WindowCommand::showHelp) {
        return false;
    }
    state_.textOfThatKeyPending = true;
    return true;
}

void WindowBackEnd::setHelp(bool shown)
{
    state_.helpShown = shown;
    if (!shown) {
        window_->setOverlay({});
        window_->redraw();
        return;
    }
    const auto shownPath = [](const std::optional<std::string>& path) { return path.value_or(std::string()); };
    const WindowFolders folders{.screenshots = picturesFolder(),
                                .settings = shownPath(settingsPath_),
                                .birthDate = shownPath(rememberedBirthDatePath_)};
    window_->setOverlay(inCodePage437(helpLines(folders)));
    // Over the pixels last shown: a screen still being drawn is shown only
    // once it is whole.
    window_->redraw();
}

void WindowBackEnd::saveScreen(const EmulatedScreen& screen)
{
    ScreenshotReport report;
    BandText band;
    try {
        const std::tm localTime = localCalendarTime(std::time(nullptr));
        const std::string saved = saveScreenshot(screen, picturesFolder(), localTime, window_->palette());
        report = savedScreenshotReport(saved);
        // The band is wide enough for the folder too: it keeps its end, the
        // file's name, when it must be shortened.
        constexpr std::string_view savedWord = "Saved ";
        band = BandText{.text = std::string(savedWord) + shownPath(saved), .fixedLength = savedWord.size()};
    } catch (const std::exception& error) {
        report = failedScreenshotReport(error.what());
        band = BandText{.text = report.message.substr(report.message.find(": ") + 2), .fixedLength = std::nullopt};
    }
    tellStandardError(report.message);
    tell(report.title, band);
}

void WindowBackEnd::keepBirthDate()
{
    const BirthDateReport report = keepOrForgetBirthDate(rememberedBirthDatePath_, chartBirthDate_);
    if (!report.message.empty()) {
        tellStandardError(report.message);
    }
    tell(report.title, BandText{});
}

void WindowBackEnd::paste(PasteSource source, KeyQueue& keys)
{
    ClipboardText text = clipboard_.read(source);
    if (const std::optional<PasteReport> report = pasteReport(text.outcome, source)) {
        tellStandardError(report->message);
        tell(report->title, BandText{});
    }
    for (std::string& key : pastedKeys(text.text)) {
        keys.push(std::move(key));
    }
}

void WindowBackEnd::switchPalette()
{
    window_->setPalette(otherPaletteChoice(window_->palette()));
    tell(std::string(paletteTitle(window_->palette())), BandText{});
    keepSettings();
}

void WindowBackEnd::tell(const std::string& title, BandText band)
{
    if (band.text.empty()) {
        band.text = title;
    }
    notices_.tell(title, std::move(band), Clock::now());
}

void WindowBackEnd::keepSettings()
{
    const WindowSettings now{.scaling = window_->scaling(),
                             .fullScreen = window_->fullscreen(),
                             .windowPlace = windowPlace_,
                             .palette = window_->palette()};
    if (!settingsPath_ || now == settings_) {
        return;
    }
    settings_ = now;
    settingsFileFaulty_ = false;
    if (const std::string failure = saveSettings(*settingsPath_, now); !failure.empty()) {
        // Said once: the settings are kept no more in this run, rather than
        // the same failure named at every change.
        tellStandardError(failure);
        settingsPath_.reset();
    }
}

} // namespace biorhythm
