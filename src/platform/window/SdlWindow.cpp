#include "platform/window/SdlWindow.h"

#include "platform/screen/EmulatedScreen.h"
#include "platform/window/ColourRamp.h"
#include "platform/window/DisplaySystem.h"
#include "platform/window/HelpOverlay.h"
#include "platform/window/NoticeBand.h"
#include "platform/window/VideoDriverChoice.h"
#include "runtime/ProgramFailure.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace biorhythm {

namespace {

constexpr const char* windowTitle = "Biorhythms";
constexpr PixelSize screenSize{EmulatedScreen::width, EmulatedScreen::height};
constexpr Uint32 closingGrace_ms = 30;

// The display-failure screen says only that there is no window; the line on
// standard error says why, for whoever has to mend the setup.
[[noreturn]] void failToOpen(std::string_view reason)
{
    std::fputs(windowFailureMessage(reason).c_str(), stderr);
    std::fflush(stderr);
    throw ProgramFailure(FailureCode::invalidArgument);
}

[[noreturn]] void failToOpen()
{
    failToOpen(SDL_GetError());
}

// On an X display of DirectColor (as Xvfb gives at 15 and 16 bits), the
// colour map SDL sets up shows pixel value 0 as (8, 0, 8) and every other
// colour off too; a ramp made for the window's channels puts it right. On a
// TrueColor display SDL refuses the ramp, and nothing changes.
void matchColourMap(SDL_Window* window)
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") {
        return;
    }
    int bitsPerPixel = 0;
    Uint32 red = 0;
    Uint32 green = 0;
    Uint32 blue = 0;
    Uint32 alpha = 0;
    if (SDL_PixelFormatEnumToMasks(SDL_GetWindowPixelFormat(window), &bitsPerPixel, &red, &green, &blue, &alpha)
            != SDL_TRUE
        || red == 0 || green == 0 || blue == 0) {
        return;
    }
    const ColourRamp ramp =
        directColourRamp(ChannelBits{std::popcount(red), std::popcount(green), std::popcount(blue)});
    SDL_SetWindowGammaRamp(window, ramp.red.data(), ramp.green.data(), ramp.blue.data());
}

bool waylandDriver()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) == "wayland";
}

// Where a window may be: the usable part of every display.
std::vector<PixelRectangle> usableDesktops()
{
    std::vector<PixelRectangle> desktops;
    const int count = SDL_GetNumVideoDisplays();
    for (int display = 0; display < count; ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0) {
            desktops.push_back(PixelRectangle{bounds.x, bounds.y, bounds.w, bounds.h});
        }
    }
    return desktops;
}

} // namespace

SdlWindow::VideoSubsystem::VideoSubsystem()
{
    // The program takes the signals that end it itself (takeFatalSignals):
    // SDL's handlers would only queue a quit event, which nobody reads while
    // a call to the display blocks.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    prepareVideo();
    // A chart may be left on screen for hours; let the screen saver come.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (const std::string reason = displayRefusal(); !reason.empty()) {
        SDL_Quit();
        failToOpen(reason);
    }
    if (!startVideo()) {
        const std::string reason = SDL_GetError();
        SDL_Quit();
        failToOpen(reason);
    }
    const char* const driver = SDL_GetCurrentVideoDriver();
    const char* const requested = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || showsNothing(driver, requested == nullptr ? "" : requested)) {
        // SDL falls back to such a driver when no display answers; its
        // last error then comes from some other driver it probed, so it is
        // left out.
        const std::string reason = driver == nullptr ? std::string("SDL chose no video driver")
                                                     : "no display answered, and SDL's \"" + std::string(driver)
                                                           + "\" video driver shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        failToOpen(reason);
    }
    // A 640 x 350 picture redrawn only when it changes needs no graphics
    // card: where the driver has window pixels of its own, they are drawn
    // here and handed to the display as they are. Elsewhere (Wayland) they
    // go to a texture of the window's device pixels, copied one to one, as
    // sharp (WindowCanvas). The hint is a default, so SDL_FRAMEBUFFER_ACCELERATION still
    // chooses; SDL reads it at the window's first pixels.
    if (hasOwnWindowPixels(driver)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    watchForDisplayLoss();
}

SdlWindow::VideoSubsystem::~VideoSubsystem()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

SdlWindow::SdlWindow(const WindowSettings& settings) : scaling_(settings.scaling), paletteChoice_(settings.palette)
{
    // Without the desktop's size, 640 x 480 in the middle of the screen.
    PixelRectangle place{.x = static_cast<int>(SDL_WINDOWPOS_CENTERED),
                         .y = static_cast<int>(SDL_WINDOWPOS_CENTERED),
                         .width = shownScreenSize.width,
                         .height = shownScreenSize.height};
    SDL_Rect usableBounds{};
    const bool desktopKnown =
        SDL_GetDisplayUsableBounds(0, &usableBounds) == 0 && usableBounds.w > 0 && usableBounds.h > 0;
    // In the same units as a window's size: on a Wayland output the
    // compositor scales, the compositor's units, several device pixels each.
    const PixelRectangle usable{usableBounds.x, usableBounds.y, usableBounds.w, usableBounds.h};
    const std::optional<PixelRectangle> restored = restoredWindowPlace(settings.windowPlace, usableDesktops());
    if (restored) {
        place = *restored;
    } else if (desktopKnown) {
        place = initialWindowPlace(usable);
    }
    const Uint32 fullscreenFlag = settings.fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u;
    window_.reset(SDL_CreateWindow(windowTitle, place.x, place.y, place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullscreenFlag));
    if (!window_) {
        failToOpen();
    }
    // A place kept from the last run is the user's: it is not fitted again.
    if (desktopKnown && !restored) {
        usableDesktop_ = usable;
    }
    matchColourMap(window_.get());
    const PixelSize minimum = minimumWindowSize(PixelSize{place.width, place.height});
    SDL_SetWindowMinimumSize(window_.get(), minimum.width, minimum.height);
    canvas_.emplace(*window_);
    if (canvas_->surface() == nullptr) {
        // SDL leaves no error when it has no way at all to give the window
        // pixels (the driver has none and the renderers are ruled out).
        const std::string reason = SDL_GetError();
        failToOpen(reason.empty() ? "SDL's \"" + std::string(SDL_GetCurrentVideoDriver())
                                        + "\" video driver gave the window no pixels to draw in"
                                  : reason);
    }

    showsChangesOnlyWithAFrame_ = waylandDriver();

    SDL_StartTextInput();
}

SdlWindow::~SdlWindow()
{
    if (SDL_IsTextInputActive() == SDL_TRUE) {
        SDL_StopTextInput();
    }
    // SDL ends its own waits by sending the window a message over a second
    // X connection. One still on its way when the window is destroyed makes
    // Xlib end the process with BadWindow (status 1 instead of 0), so the
    // window leaves the screen at once but is destroyed only once such a
    // message has had time to arrive.
    SDL_HideWindow(window_.get());
    SDL_Delay(closingGrace_ms);
    SDL_PumpEvents();
}

void SdlWindow::show(const EmulatedScreen& screen)
{
    colourNumbers_.resize(EmulatedScreen::width * EmulatedScreen::height);
    screen.unpackColourNumbers(std::span<std::uint8_t, EmulatedScreen::width * EmulatedScreen::height>(colourNumbers_));
    palette_ = screen.palette();
    shown_ = true;
    drawnSurface_ = nullptr;
    redraw();
}

void SdlWindow::redraw()
{
    if (!shown_) {
        return;
    }
    // The surface is made anew whenever the window's size changes.
    SDL_Surface* const surface = canvas_->surface();
    if (surface == nullptr) {
        return;
    }
    if (surface != drawnSurface_ || PixelSize{surface->w, surface->h} != drawnSize_) {
        draw(*surface);
        drawnSurface_ = surface;
        drawnSize_ = PixelSize{surface->w, surface->h};
    }
    canvas_->present();
}

void SdlWindow::fitFrame()
{
    if (!usableDesktop_) {
        return;
    }
    FrameBorders borders{};
    if (SDL_GetWindowBordersSize(window_.get(), &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
        usableDesktop_.reset();
        return;
    }
    if ((borders.top | borders.left | borders.bottom | borders.right) == 0) {
        return;
    }
    // Once only: after this the size and the place are the user's.
    const PixelRectangle usable = *usableDesktop_;
    usableDesktop_.reset();
    PixelRectangle client{};
    SDL_GetWindowPosition(window_.get(), &client.x, &client.y);
    SDL_GetWindowSize(window_.get(), &client.width, &client.height);
    if (frameFitsIn(usable, client, borders)) {
        return;
    }
    const PixelRectangle place = framedWindowPlace(usable, borders);
    matchColourMap(window_.get());
    const PixelSize minimum = minimumWindowSize(PixelSize{place.width, place.height});
    SDL_SetWindowMinimumSize(window_.get(), minimum.width, minimum.height);
    SDL_SetWindowSize(window_.get(), place.width, place.height);
    SDL_SetWindowPosition(window_.get(), place.x, place.y);
}

void SdlWindow::setTitle(const std::string& title)
{
    SDL_SetWindowTitle(window_.get(), title.empty() ? windowTitle : title.c_str());
}

bool SdlWindow::displayLost() const
{
    return displayConnectionLost(*window_);
}

bool SdlWindow::fullscreen() const
{
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::setScaling(ScalingMode mode)
{
    scaling_ = mode;
    drawnSurface_ = nullptr;
}

void SdlWindow::setPalette(PaletteChoice palette)
{
    paletteChoice_ = palette;
    drawnSurface_ = nullptr;
}

void SdlWindow::setNotice(BandText band)
{
    notice_ = std::move(band);
    // Drawn only in full screen; switching to it draws everything anew.
    if (fullscreen()) {
        drawnSurface_ = nullptr;
    }
}

void SdlWindow::setOverlay(std::vector<std::string> codePage437Lines)
{
    overlay_ = std::move(codePage437Lines);
    drawnSurface_ = nullptr;
}

void SdlWindow::showPointer(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

std::optional<PixelRectangle> SdlWindow::windowedPlace() const
{
    if (fullscreen()) {
        return std::nullopt;
    }
    PixelRectangle place{};
    SDL_GetWindowPosition(window_.get(), &place.x, &place.y);
    SDL_GetWindowSize(window_.get(), &place.width, &place.height);
    // A window opened at a place has its frame's corner there, and SDL
    // gives its place as its inside's less the frame: the place kept is the
    // one to open at, so that the window comes back where it was instead of
    // a frame further each run.
    FrameBorders borders{};
    if (SDL_GetWindowBordersSize(window_.get(), &borders.top, &borders.left, &borders.bottom, &borders.right) == 0) {
        place.x -= borders.left;
        place.y -= borders.top;
    }
    return place;
}

void SdlWindow::toggleFullscreen()
{
    SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    // The window's pixels are made anew.
    drawnSurface_ = nullptr;
    redraw();
}

void SdlWindow::draw(SDL_Surface& surface)
{
    const PixelSize output{surface.w, surface.h};
    const PixelRectangle shown = pictureRectangle(output, screenSize, scaling_);
    if (!scaler_ || scaler_->shown() != PixelSize{shown.width, shown.height}) {
        scaler_.emplace(screenSize, PixelSize{shown.width, shown.height});
    }
    const auto outputWidth = static_cast<std::size_t>(output.width);
    const auto outputHeight = static_cast<std::size_t>(output.height);
    const bool direct = surface.format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(&surface);
    std::uint32_t* pixels = nullptr;
    std::size_t pitch = 0;
    if (direct) {
        pixels = static_cast<std::uint32_t*>(surface.pixels);
        pitch = static_cast<std::size_t>(surface.pitch) / sizeof(std::uint32_t);
    } else {
        if (!convertedSurface_ || convertedSurface_->w != output.width || convertedSurface_->h != output.height) {
            convertedSurface_.reset();
            convertedPixels_.assign(outputWidth * outputHeight, 0);
            convertedSurface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(
                convertedPixels_.data(), output.width, output.height, 32,
                output.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888));
            if (!convertedSurface_) {
                return;
            }
            SDL_SetSurfaceBlendMode(convertedSurface_.get(), SDL_BLENDMODE_NONE);
        }
        pixels = convertedPixels_.data();
        pitch = outputWidth;
    }
    // The border around the picture is black, as on the monitor.
    for (std::size_t y = 0; y < outputHeight; ++y) {
        std::uint32_t* const row = pixels + y * pitch;
        const bool inPicture = static_cast<int>(y) >= shown.y && static_cast<int>(y) < shown.y + shown.height;
        if (!inPicture) {
            std::fill(row, row + outputWidth, 0u);
            continue;
        }
        std::fill(row, row + shown.x, 0u);
        std::fill(row + shown.x + shown.width, row + outputWidth, 0u);
    }
    if (shown.width > 0 && shown.height > 0) {
        scaler_->scale(colourNumbers_, shownPalette(palette_, paletteChoice_),
                       pixels + static_cast<std::size_t>(shown.y) * pitch + static_cast<std::size_t>(shown.x), pitch);
    }
    if (!notice_.text.empty() && fullscreen()) {
        paintNoticeBand(fittedBandText(notice_, output), output, pixels, pitch);
    }
    if (!overlay_.empty()) {
        paintHelpOverlay(overlay_, output, pixels, pitch);
    }
    if (!direct) {
        SDL_BlitSurface(convertedSurface_.get(), nullptr, &surface, nullptr);
    }
}

} // namespace biorhythm
