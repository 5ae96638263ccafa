/*
 * Turns pictures, arrays of colour numbers and emulated screens into PNG output, on an open stream
 * or at a path. The whole image is encoded in memory before output starts, so a picture the
 * encoder refuses throws with nothing written. Colour numbers and screens are first wrapped as a
 * Picture and then share the path route.
 */
#include "platform/png/PngImage.h"

#include "platform/files/FileReplacement.h"
#include "platform/png/PngEncoding.h"
#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/ScreenPicture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace biorhythm {

namespace {

constexpr std::uint8_t colourCount = 16;

// A picture of colour numbers held whole, as writeIndexedPng is given it.
class ColourNumberPicture final : public Picture {
public:
    // Keeps a view of the colour numbers, not a copy, so the caller's array must outlive this
    // object.
    ColourNumberPicture(int width, int height, std::span<const std::uint8_t> colourNumbers, const Palette& palette)
        : width_(width), height_(height), colourNumbers_(colourNumbers), palette_(palette)
    {
    }
    int width() const noexcept override { return width_; }
    int height() const noexcept override { return height_; }
    std::optional<Palette> palette() const noexcept override { return palette_; }
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override
    {
        const std::uint8_t* const row = colourNumberRow(y);
        std::copy(row, row + width_, pixels.begin());
    }
    const std::uint8_t* colourNumberRow(int y) const noexcept override
    {
        // Widened before multiplying, as y * width_ in int could overflow for a large picture. At
        // width 4, row 2 starts at offset 8.
        return colourNumbers_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    }

private:
    int width_;
    int height_;
    std::span<const std::uint8_t> colourNumbers_;
    Palette palette_;
};

} // namespace

void writePng(std::FILE* stream, const Picture& picture, const std::string& name)
{
    const std::vector<std::uint8_t> encoded = encodePng(picture);
    // Flushing here brings out errors that buffering would hide until later. The stream stays open
    // for the caller to close.
    if (std::fwrite(encoded.data(), 1, encoded.size(), stream) != encoded.size() || std::fflush(stream) != 0) {
        throw std::runtime_error("cannot write " + name + ": " + std::strerror(errno));
    }
}

void writePngFile(const std::string& path, const Picture& picture)
{
    // Encoded first, so that an impossible picture makes no file at all.
    const std::vector<std::uint8_t> encoded = encodePng(picture);
    FileReplacement file(path);
    file.write(encoded);
    // Reached only when write has not thrown.
    file.commit();
}

void writeIndexedPng(const std::string& path, int width, int height, std::span<const std::uint8_t> colourNumbers,
                     const std::array<std::uint32_t, 16>& palette)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    // Converted only after the sign check, since a negative size would become a huge count.
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (colourNumbers.size() != pixelCount) {
        throw std::invalid_argument("the number of colour numbers differs from width x height");
    }
    // Checked before encoding so that the message can name the first number out of range: 15
    // passes, 16 is refused.
    const auto outside = std::ranges::find_if(colourNumbers, [](std::uint8_t colour) { return colour >= colourCount; });
    if (outside != colourNumbers.end()) {
        throw std::invalid_argument("colour number " + std::to_string(*outside) + " is not one of the 16 colours");
    }
    writePngFile(path, ColourNumberPicture(width, height, colourNumbers, palette));
}

void writeScreenPng(const std::string& path, const EmulatedScreen& screen)
{
    writePngFile(path, ScreenPicture(screen, 1, false));
}

} // namespace biorhythm
