#pragma once

#include <SDL.h>

#include <memory>

namespace biorhythm {

// Where a window's picture is drawn: 32-bit pixels as many as the window
// has device pixels, shown by present(). A video driver with window pixels
// of its own (X11) gives its own surface. Elsewhere (Wayland) the pixels go
// through a renderer whose output is the window in device pixels: on an
// output the compositor scales, several to each of the window's units, so
// that the picture is drawn as sharp as the output can show it and
// whole-row scaling counts the rows a user sees, as on X11.
class WindowCanvas {
public:
    explicit WindowCanvas(SDL_Window& window);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // The surface to draw the whole window into: made anew whenever the
    // window's size in device pixels changes. Null, with SDL's error set
    // when it has one, where the window can have no pixels.
    SDL_Surface* surface();
    // Shows what the surface holds.
    void present();

private:
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
    };

    SDL_Surface* renderedSurface();

    SDL_Window* window_;
    bool ownPixels_;
    // Declared before the texture, which goes first.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
};

} // namespace biorhythm
