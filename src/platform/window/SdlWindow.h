#pragma once

#include "platform/screen/PaletteChoice.h"
#include "platform/screen/SharpScaling.h"
#include "platform/window/NoticeBand.h"
#include "platform/window/WindowCanvas.h"
#include "platform/window/WindowGeometry.h"
#include "platform/window/WindowSettings.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace biorhythm {

class EmulatedScreen;

// The window that shows the emulated screen: 640 x 350 pixels scaled as its
// ScalingMode places them and kept sharp (SharpScaler), drawn into the window's
// device pixels (WindowCanvas): on X11 its own, which needs no renderer and
// no texture. It owns SDL's video
// subsystem for as long as it lives. It shows nothing until it is first
// given a screen.
class SdlWindow {
public:
    // Opens in full screen and scales as `settings` say. Raises
    // ProgramFailure(invalidArgument), with SDL shut down again, when no
    // visible window can be opened.
    explicit SdlWindow(const WindowSettings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes the screen's pixels and palette and shows them.
    void show(const EmulatedScreen& screen);
    // Shows the pixels last taken again after the window was uncovered, and
    // draws them anew only if its pixels were made anew; nothing before the
    // first show. After a resize, show() draws the picture again.
    void redraw();
    void toggleFullscreen();
    bool fullscreen() const;
    // Takes effect at the next show() or redraw().
    void setScaling(ScalingMode mode);
    ScalingMode scaling() const noexcept { return scaling_; }
    // The colours the screen's colour numbers are shown in; takes effect at
    // the next show() or redraw().
    void setPalette(PaletteChoice palette);
    PaletteChoice palette() const noexcept { return paletteChoice_; }
    // A line shown across the bottom of the window while in full screen, or
    // none when its text is empty; takes effect at the next show() or
    // redraw().
    void setNotice(BandText band);
    // Lines (code page 437) shown in a box over the picture, in a window and
    // in full screen, or none when empty; takes effect at the next show()
    // or redraw().
    void setOverlay(std::vector<std::string> codePage437Lines);
    void showPointer(bool shown);
    // The window's inside, where it is on the desktop, when not in full
    // screen.
    std::optional<PixelRectangle> windowedPlace() const;
    // Makes the window smaller and moves it where, with the frame the
    // window manager put around it, it would not be wholly on the usable
    // desktop. The frame is known only some time after the window is shown,
    // so this is tried at each window event until it is.
    void fitFrame();
    // Shows `title` in place of the window's own name, or the name again
    // when empty.
    void setTitle(const std::string& title);
    // A Wayland compositor takes a change to the window (its activation
    // after the first frame, tiling) only with the window's next frame;
    // until then it may show none of it. X11 needs no frame for that.
    bool showsChangesOnlyWithAFrame() const { return showsChangesOnlyWithAFrame_; }
    // Whether the Wayland compositor closed the window's connection (SDL
    // then asks the program to quit). A lost X server ends the program
    // inside Xlib, with the same line (reportLostXServer).
    bool displayLost() const;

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
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
    };

    void draw(SDL_Surface& surface);

    // Declared first so that SDL is shut down last.
    VideoSubsystem video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    // Declared after the window, which outlives it.
    std::optional<WindowCanvas> canvas_;
    // The usable desktop, until the window's frame has been fitted into it.
    std::optional<PixelRectangle> usableDesktop_;
    bool shown_ = false;
    ScalingMode scaling_ = ScalingMode::sharp;
    PaletteChoice paletteChoice_ = PaletteChoice::ega;
    BandText notice_;
    std::vector<std::string> overlay_;
    bool showsChangesOnlyWithAFrame_ = false;
    std::vector<std::uint8_t> colourNumbers_;
    std::array<std::uint32_t, 16> palette_{};
    // What the window's pixels hold: the picture drawn for that surface.
    const SDL_Surface* drawnSurface_ = nullptr;
    PixelSize drawnSize_{};
    std::optional<SharpScaler> scaler_;
    // For windows whose pixels are not 32-bit 0xRRGGBB: the picture in
    // that form, then converted by SDL.
    std::vector<std::uint32_t> convertedPixels_;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> convertedSurface_;
};

} // namespace biorhythm
