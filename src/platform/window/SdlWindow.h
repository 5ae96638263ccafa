#pragma once

#include "platform/window/WindowGeometry.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace biorhythm {

class EmulatedScreen;

// The window that shows the emulated screen: 640 x 350 pixels stretched to
// 4:3, kept sharp by a whole-number nearest-neighbour enlargement followed
// by a smooth final scale into the letterboxed rectangle. It owns SDL's
// video subsystem for as long as it lives.
class SdlWindow {
public:
    // Raises ProgramFailure(invalidArgument), with SDL shut down again, when
    // no visible window can be opened.
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes the screen's pixels and palette and shows them.
    void show(const EmulatedScreen& screen);
    // Draws the pixels last taken again, after the window was uncovered or
    // resized.
    void redraw();
    void toggleFullscreen();

private:
    struct VideoSubsystem {
        VideoSubsystem();
        ~VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }
    };
    using TexturePointer = std::unique_ptr<SDL_Texture, TextureDeleter>;

    SDL_Texture* enlargedTexture(PixelSize factors);

    // Declared first so that SDL is shut down last.
    VideoSubsystem video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    TexturePointer screenTexture_;
    TexturePointer enlargedTexture_;
    PixelSize enlargedFactors_{};
    PixelSize largestTexture_{};
    std::vector<std::uint32_t> colourPixels_;
};

} // namespace biorhythm
