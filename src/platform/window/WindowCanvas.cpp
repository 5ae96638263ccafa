/*
 * Gives a window pixels to draw into and then shows them, by one of two paths settled once in the
 * constructor from the current video driver. Where the driver has window pixels, SDL's own window
 * surface is handed out and updated. Otherwise a surface in memory is uploaded to a streaming
 * texture and copied through a renderer. surface() has to come before present(), since on the
 * renderer path it makes what present() needs.
 */
#include "platform/window/WindowCanvas.h"

#include "platform/window/VideoDriverChoice.h"

namespace biorhythm {

namespace {

bool driverHasOwnPixels()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && hasOwnWindowPixels(driver);
}

} // namespace

WindowCanvas::WindowCanvas(SDL_Window& window) : window_(&window), ownPixels_(driverHasOwnPixels()) {}

WindowCanvas::~WindowCanvas() = default;

SDL_Surface* WindowCanvas::surface()
{
    return ownPixels_ ? SDL_GetWindowSurface(window_) : renderedSurface();
}

void WindowCanvas::present()
{
    if (ownPixels_) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    // One of these is missing before the first surface() call and after a failed one; there is
    // then nothing to show.
    if (!surface_ || !texture_) {
        return;
    }
    SDL_UpdateTexture(texture_.get(), nullptr, surface_->pixels, surface_->pitch);
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

SDL_Surface* WindowCanvas::renderedSurface()
{
    if (!renderer_) {
        // As SDL's own window pixels there: only a renderer that draws
        // with the graphics card (its software one draws into those very
        // window pixels, which such a driver does not have).
        renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED));
        if (!renderer_) {
            return nullptr;
        }
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0 || width <= 0 || height <= 0) {
        return nullptr;
    }
    if (surface_ && surface_->w == width && surface_->h == height) {
        return surface_.get();
    }
    // Both go before either is made again, so a failure below leaves no pair of the old size
    // behind, and the next call tries again.
    texture_.reset();
    surface_.reset();
    texture_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) {
        return nullptr;
    }
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    return surface_.get();
}

} // namespace biorhythm
