// The least an SDL2 program does to show a 640 x 350 picture in a window:
// the yardstick for the window program's start. It opens a window of the
// size given, shows one 640 x 350 texture stretched to 4:3 in it with the
// renderer the window program asks for, and waits until it is closed. It
// starts SDL as the window program does, so that both pay the same: libdbus
// kept from starting a session bus, libX11's parsed Compose table kept in
// the same cache folder (the window program's own useComposeCache), SDL's
// signal handlers left out and the screen saver allowed.
//
// usage: minimal_window WIDTH HEIGHT

#include "platform/window/ComposeCache.h"

#include <SDL.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

int main(int argc, char** argv)
{
    constexpr int screenWidth = 640;
    constexpr int screenHeight = 350;
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    // As the window program does where no session bus is named (or at its
    // usual place), so that neither start includes libdbus launching one.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        const char* const runtimeDirectory = std::getenv("XDG_RUNTIME_DIR");
        struct stat found {};
        const std::string socket = std::string(runtimeDirectory == nullptr ? "" : runtimeDirectory) + "/bus";
        if (runtimeDirectory == nullptr || *runtimeDirectory == '\0' || ::stat(socket.c_str(), &found) != 0
            || !S_ISSOCK(found.st_mode)) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
        }
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    biorhythm::useComposeCache();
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
    std::vector<Uint32> pixels(screenWidth * screenHeight, 0x0000AAu);
    constexpr std::size_t lastRow = std::size_t{screenHeight - 1} * screenWidth;
    for (std::size_t x = 0; x < screenWidth; ++x) {
        pixels[x] = pixels[lastRow + x] = 0xFFFFFFu;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), screenWidth * 4);
    const int shownHeight = width * 3 / 4 <= height ? width * 3 / 4 : height;
    const int shownWidth = shownHeight * 4 / 3;
    const SDL_Rect shown{(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &shown);
    SDL_RenderPresent(renderer);

    SDL_Event event{};
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
    SDL_Quit();
    return 0;
}
