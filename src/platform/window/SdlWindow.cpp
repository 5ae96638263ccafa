#include "platform/window/SdlWindow.h"

#include "platform/EmulatedScreen.h"
#include "platform/window/VideoDriverChoice.h"
#include "runtime/ProgramFailure.h"

#include <algorithm>
#include <cstdlib>

namespace biorhythm {

namespace {

constexpr const char* windowTitle = "Biorhythms";
constexpr PixelSize screenSize{EmulatedScreen::width, EmulatedScreen::height};
constexpr Uint32 closingGrace_ms = 30;
constexpr int screenPitchBytes = EmulatedScreen::width * static_cast<int>(sizeof(std::uint32_t));

[[noreturn]] void failToOpen() { throw ProgramFailure(FailureCode::invalidArgument); }

} // namespace

SdlWindow::VideoSubsystem::VideoSubsystem()
{
    // A chart may be left on screen for hours; let the screen saver come.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A 640 x 350 picture redrawn only when it changes needs no graphics
    // card: the software renderer starts in a fraction of the time and
    // memory of OpenGL and draws the same pixels. Both hints are defaults,
    // so SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
        failToOpen();
    }
    const char* const driver = SDL_GetCurrentVideoDriver();
    const char* const requested = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || showsNothing(driver, requested == nullptr ? "" : requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        failToOpen();
    }
}

SdlWindow::VideoSubsystem::~VideoSubsystem()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

SdlWindow::SdlWindow()
{
    PixelSize desktop = shownScreenSize;
    SDL_Rect usableBounds{};
    if (SDL_GetDisplayUsableBounds(0, &usableBounds) == 0) {
        desktop = PixelSize{.width = usableBounds.w, .height = usableBounds.h};
    }
    const PixelSize windowSize = initialWindowSize(desktop);
    window_.reset(SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowSize.width,
                                   windowSize.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        failToOpen();
    }
    SDL_SetWindowMinimumSize(window_.get(), shownScreenSize.width / 4, shownScreenSize.height / 4);

    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    }
    if (!renderer_) {
        failToOpen();
    }
    SDL_RendererInfo rendererInfo{};
    if (SDL_GetRendererInfo(renderer_.get(), &rendererInfo) == 0) {
        largestTexture_ = PixelSize{.width = rendererInfo.max_texture_width, .height = rendererInfo.max_texture_height};
    }

    screenTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                           screenSize.width, screenSize.height));
    if (!screenTexture_) {
        failToOpen();
    }
    SDL_SetTextureScaleMode(screenTexture_.get(), SDL_ScaleModeNearest);
    colourPixels_.assign(static_cast<std::size_t>(screenSize.width) * static_cast<std::size_t>(screenSize.height), 0);
    SDL_UpdateTexture(screenTexture_.get(), nullptr, colourPixels_.data(), screenPitchBytes);

    // Nothing here follows the mouse; its motion would only wake the wait.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    redraw();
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
    const std::array<std::uint32_t, 16> palette = screen.palette();
    std::ranges::transform(screen.pixels(), colourPixels_.begin(),
                           [&palette](std::uint8_t colour) { return palette[colour & 15u]; });
    SDL_UpdateTexture(screenTexture_.get(), nullptr, colourPixels_.data(), screenPitchBytes);
    redraw();
}

void SdlWindow::redraw()
{
    SDL_Renderer* const renderer = renderer_.get();
    PixelSize output{};
    if (SDL_GetRendererOutputSize(renderer, &output.width, &output.height) != 0) {
        return;
    }
    const PixelRectangle shown = letterboxRectangle(output);
    const SDL_Rect destination{shown.x, shown.y, shown.width, shown.height};
    SDL_Texture* source = screenTexture_.get();
    if (shown.width > 0) {
        SDL_Texture* const enlarged =
            enlargedTexture(prescaleFactors(screenSize, PixelSize{shown.width, shown.height}, largestTexture_));
        if (enlarged != nullptr && SDL_SetRenderTarget(renderer, enlarged) == 0) {
            SDL_RenderCopy(renderer, screenTexture_.get(), nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            source = enlarged;
        }
    }
    // The border around the 4:3 picture is black, as on the monitor.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    if (shown.width > 0) {
        SDL_RenderCopy(renderer, source, nullptr, &destination);
    }
    SDL_RenderPresent(renderer);
}

void SdlWindow::toggleFullscreen()
{
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    redraw();
}

// Without a texture to draw into, the screen is drawn straight to the window,
// still correct but less sharp.
SDL_Texture* SdlWindow::enlargedTexture(PixelSize factors)
{
    if (enlargedTexture_ && factors == enlargedFactors_) {
        return enlargedTexture_.get();
    }
    enlargedTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                             screenSize.width * factors.width, screenSize.height * factors.height));
    enlargedFactors_ = factors;
    if (enlargedTexture_) {
        SDL_SetTextureScaleMode(enlargedTexture_.get(), SDL_ScaleModeLinear);
    }
    return enlargedTexture_.get();
}

} // namespace biorhythm
