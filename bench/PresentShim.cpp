// Loaded with LD_PRELOAD into a window program under measurement: notes the
// time of every frame the program hands to SDL, taken outside the program's
// own code, so that the start of two programs can be compared alike.
//
//   PRESENT_SHIM_LOG=FILE     one line a frame: CLOCK_MONOTONIC nanoseconds
//                             just after SDL took the frame
//   PRESENT_SHIM_FRAMES=DIR   also writes each frame's pixels, read back just
//                             before it is shown, to DIR/frame-N.ppm (slow:
//                             for checking which frame shows what, not for
//                             timing)

#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

int frameCount = 0;

void noteTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* const path = std::getenv("PRESENT_SHIM_LOG");
    if (path == nullptr) {
        return;
    }
    static const int log = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) {
        return;
    }
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (length > 0 && write(log, line, static_cast<std::size_t>(length)) != length) {
        return;
    }
}

// Writes width x height pixels of 0xAARRGGBB as a binary PPM.
void keepFrame(const std::vector<Uint32>& pixels, int width, int height)
{
    const char* const directory = std::getenv("PRESENT_SHIM_FRAMES");
    if (directory == nullptr) {
        return;
    }
    char path[4096];
    std::snprintf(path, sizeof path, "%s/frame-%d.ppm", directory, frameCount);
    std::FILE* const file = std::fopen(path, "wb");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Uint32 pixel =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(pixel >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(pixel);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The whole window surface, as it is about to be shown.
void keepWindowSurface(SDL_Window* window)
{
    SDL_Surface* const surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        return;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, pixels.data(), surface->w * 4)
        == 0) {
        keepFrame(pixels, surface->w, surface->h);
    }
}

} // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static const auto present = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (std::getenv("PRESENT_SHIM_FRAMES") != nullptr) {
        int width = 0;
        int height = 0;
        if (SDL_GetRendererOutputSize(renderer, &width, &height) == 0) {
            std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0) {
                keepFrame(pixels, width, height);
            }
        }
    }
    present(renderer);
    noteTime();
    ++frameCount;
}

int SDL_UpdateWindowSurface(SDL_Window* window)
{
    static const auto update = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    if (std::getenv("PRESENT_SHIM_FRAMES") != nullptr) {
        keepWindowSurface(window);
    }
    const int status = update(window);
    noteTime();
    ++frameCount;
    return status;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rectangles, int count)
{
    static const auto update = real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    if (std::getenv("PRESENT_SHIM_FRAMES") != nullptr) {
        keepWindowSurface(window);
    }
    const int status = update(window, rectangles, count);
    noteTime();
    ++frameCount;
    return status;
}

} // extern "C"
