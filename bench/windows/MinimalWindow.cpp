// The least an SDL2 program does on Windows to show a 640 x 350 picture in a
// window: the yardstick for the window program's start under Wine, built by
// the same compiler against the same SDL2.dll. It opens a window of the size
// given, shows one 640 x 350 texture stretched to 4:3 in it with the renderer
// the window program asks for, and pumps events, drawing the frame again
// whenever the window is exposed, until it is closed. SDL is started with the
// window program's hints, so that both pay the same.
//
// usage: minimal_window.exe [WIDTH HEIGHT]

#include <SDL.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 350;

void present(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
{
    const int shownHeight = width * 3 / 4 <= height ? width * 3 / 4 : height;
    const int shownWidth = shownHeight * 4 / 3;
    const SDL_Rect shown{(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &shown);
    SDL_RenderPresent(renderer);
}

} // namespace

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 480;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* const window = SDL_CreateWindow("Biorhythms", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                                height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* const renderer = window == nullptr ? nullptr : SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* const texture = renderer == nullptr
                                     ? nullptr
                                     : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                         screenWidth, screenHeight);
    if (texture == nullptr) {
        SDL_Quit();
        return 1;
    }
    // A frame of white around a blue field: something to see.
    std::vector<Uint32> pixels(std::size_t{screenWidth} * screenHeight, 0x0000AAu);
    constexpr std::size_t lastRow = std::size_t{screenHeight - 1} * screenWidth;
    for (std::size_t x = 0; x < screenWidth; ++x) {
        pixels[x] = pixels[lastRow + x] = 0xFFFFFFu;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), screenWidth * 4);
    present(renderer, texture, width, height);

    // Windows shows what was drawn only once the program takes its messages,
    // and an exposed window is drawn anew, as the window program does.
    SDL_Event event{};
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT
            && (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            int shownWidth = 0;
            int shownHeight = 0;
            SDL_GetRendererOutputSize(renderer, &shownWidth, &shownHeight);
            present(renderer, texture, shownWidth, shownHeight);
        }
    }
    SDL_Quit();
    return 0;
}
