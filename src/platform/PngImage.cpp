/*
 * Encodes a Picture as a PNG through libpng: as 4-bit colour numbers when the picture offers a
 * palette, as 8-bit RGB when it does not. The writing functions check the size, then call
 * encodeFailure, which prepares the colour table and the one-row buffers and runs encodePicture;
 * that asks the picture for one row at a time, packs it and hands it to libpng. An encoding
 * failure comes back as text, and becomes an exception only after the libpng structures are
 * released. writePng leaves its stream open, while writePngFile must reach commit for the new file
 * to be kept.
 */
#include "platform/PngImage.h"

#include "platform/EmulatedScreen.h"
#include "platform/FileReplacement.h"
#include "platform/PngSupport.h"
#include "platform/ScreenPicture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace biorhythm {

using namespace png_support;

namespace {

// packRow's layout of two pixels a byte depends on this depth, so the two must change together.
constexpr int writtenBitDepth = 4;


// The rows of a picture as libpng takes them: two colour numbers a byte
// (the left one in the high half), or three bytes of red, green and blue.
void packRow(std::span<const std::uint32_t> pixels, bool indexed, png_bytep row) noexcept
{
    if (indexed) {
        // Pixels 3, 10 and 7 become the bytes 0x3A and 0x70: an odd width leaves the last low half
        // zero. The mask keeps a larger number from spilling into its neighbour.
        for (std::size_t x = 0; x < pixels.size(); x += 2) {
            const auto left = static_cast<png_byte>((pixels[x] & 15) << 4);
            const auto right = x + 1 < pixels.size() ? static_cast<png_byte>(pixels[x + 1] & 15) : png_byte{0};
            row[x / 2] = static_cast<png_byte>(left | right);
        }
        return;
    }
    // A colour is 0xRRGGBB, so 0x123456 becomes the bytes 12, 34, 56; anything above the low 24
    // bits is dropped.
    for (const std::uint32_t colour : pixels) {
        *row++ = static_cast<png_byte>((colour >> 16) & 0xFF);
        *row++ = static_cast<png_byte>((colour >> 8) & 0xFF);
        *row++ = static_cast<png_byte>(colour & 0xFF);
    }
}

// The whole of libpng's work for one written picture; `colours` is null for a
// picture of colours. The row buffers are the caller's.
bool encodePicture(std::FILE* file, const Picture& picture, const png_color* colours, std::uint32_t* pixels,
                   png_bytep row, ErrorRecord* error)
{
    // No jump target exists until setjmp below, so up to there a failure is seen as a null return.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, recordErrorAndJump, ignoreWarning);
    if (png == nullptr) {
        recordMessage(error, "cannot set up the PNG writer");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        recordMessage(error, "cannot set up the PNG writer");
        return false;
    }
    // An error in a later libpng call lands here a second time, with a nonzero value. The jump
    // skips destructors, so nothing between here and the return may own memory through a C++
    // object. `png` and `info` are not changed after this point, which keeps their values defined
    // after a jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const auto width = static_cast<png_uint_32>(picture.width());
    const auto height = static_cast<png_uint_32>(picture.height());
    png_init_io(png, file);
    if (colours != nullptr) {
        png_set_IHDR(png, info, width, height, writtenBitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, paletteSize);
    } else {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    // A screen is long runs of one colour: run-length matching finds them
    // at a fraction of the cost of the default search.
    png_set_compression_strategy(png, Z_RLE);
    // This writes the header and the palette, so the size, colour type, palette and compression
    // strategy must all be set before it.
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) {
        picture.fillRow(static_cast<int>(y), std::span<std::uint32_t>(pixels, width));
        packRow(std::span<const std::uint32_t>(pixels, width), colours != nullptr, row);
        png_write_row(png, row);
    }
    // Finishes the compressed data and writes the end chunk. An error here still jumps back to
    // setjmp, so true means libpng accepted everything, though bytes may still wait in the
    // stream's buffer.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A picture of colour numbers held whole, as writeIndexedPng is given it.
class ColourNumberPicture final : public Picture {
public:
    // The colour numbers are only viewed, so the caller's array must outlive this object; the
    // palette is copied.
    ColourNumberPicture(int width, int height, std::span<const std::uint8_t> colourNumbers, const Palette& palette)
        : width_(width), height_(height), colourNumbers_(colourNumbers), palette_(palette)
    {
    }
    int width() const noexcept override { return width_; }
    int height() const noexcept override { return height_; }
    std::optional<Palette> palette() const noexcept override { return palette_; }
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override
    {
        // Row y starts at y * width, row 2 of a 640-wide picture at 1280; the cast comes first so
        // that the product is not formed in int.
        const auto rowStart = colourNumbers_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::copy(rowStart, rowStart + width_, pixels.begin());
    }

private:
    int width_;
    int height_;
    std::span<const std::uint8_t> colourNumbers_;
    Palette palette_;
};

} // namespace

namespace {

// Why a picture could not be written to `stream`, or nothing when it was.
std::optional<std::string> encodeFailure(std::FILE* stream, const Picture& picture)
{
    // Asked once, so that the colour table, the row size and the format written all agree.
    const std::optional<Picture::Palette> palette = picture.palette();
    std::array<png_color, paletteSize> colours{};
    if (palette) {
        for (std::size_t index = 0; index < colours.size(); ++index) {
            colours[index].red = static_cast<png_byte>(((*palette)[index] >> 16) & 0xFF);
            colours[index].green = static_cast<png_byte>(((*palette)[index] >> 8) & 0xFF);
            colours[index].blue = static_cast<png_byte>((*palette)[index] & 0xFF);
        }
    }
    const auto width = static_cast<std::size_t>(picture.width());
    std::vector<std::uint32_t> pixels(width);
    // Five pixels need 3 bytes as colour numbers and 15 as RGB. Both buffers live here rather than
    // in encodePicture, so a libpng jump cannot skip their release.
    std::vector<png_byte> row(palette ? (width + 1) / 2 : width * 3);
    ErrorRecord error;
    if (!encodePicture(stream, picture, palette ? colours.data() : nullptr, pixels.data(), row.data(), &error)) {
        // libpng says only "Write Error"; the system knows why.
        const int writeError = errno;
        // Without a stream error the failure came from libpng or its setup, and the recorded
        // message is the one that explains it.
        return std::ferror(stream) != 0 ? systemError(writeError) : std::string(error.message.data());
    }
    return std::nullopt;
}

void requireSomePixels(const Picture& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
}

} // namespace

void writePng(std::FILE* stream, const Picture& picture, const std::string& name)
{
    requireSomePixels(picture);
    std::optional<std::string> failure = encodeFailure(stream, picture);
    // Buffered bytes may reach the system only here, so a full disk can first show at this call.
    if (!failure && std::fflush(stream) != 0) {
        failure = systemError(errno);
    }
    if (failure) {
        throw std::runtime_error("cannot write " + name + ": " + *failure);
    }
}

void writePngFile(const std::filesystem::path& path, const Picture& picture)
{
    // Checked before the FileReplacement exists, so a bad size creates no file.
    requireSomePixels(picture);
    FileReplacement file(path);
    if (const std::optional<std::string> failure = encodeFailure(file.stream(), picture)) {
        // fail throws, so commit is not reached and the destructor removes the temporary file.
        file.fail(*failure);
    }
    file.commit();
}

void writeIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> colourNumbers, const std::array<std::uint32_t, 16>& palette)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    // Multiplied as size_t because 50000 x 50000 would overflow a 32-bit int.
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (colourNumbers.size() != pixelCount) {
        throw std::invalid_argument("the number of colour numbers differs from width x height");
    }
    // packRow keeps only the low four bits, so without this check 17 would silently be drawn as
    // colour 1.
    const auto outside = std::ranges::find_if(colourNumbers, [](std::uint8_t colour) { return colour >= paletteSize; });
    if (outside != colourNumbers.end()) {
        throw std::invalid_argument("colour number " + std::to_string(*outside) + " is not one of the 16 colours");
    }
    writePngFile(path, ColourNumberPicture(width, height, colourNumbers, palette));
}

void writeScreenPng(const std::filesystem::path& path, const EmulatedScreen& screen)
{
    // Unstretched, the screen keeps its palette and is written as colour numbers.
    writePngFile(path, ScreenPicture(screen, 1, false));
}
} // namespace biorhythm
