#include "platform/png/PngEncoding.h"

#include "platform/png/Adler32.h"
#include "platform/png/ColourPacking.h"
#include "platform/png/PngChunks.h"
#include "platform/png/RowDeflater.h"

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

namespace biorhythm {

namespace png {

namespace {

constexpr std::size_t paletteSize = 16;

} // namespace

template <Instructions instructions>
std::vector<std::uint8_t> encodePngWith(const Picture& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    const std::optional<Picture::Palette> palette = picture.palette();
    const std::optional<Picture::PixelAspect> aspect = picture.pixelAspect();
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t pixelBytes = palette ? 1 : 3;
    const std::size_t rowStride = 1 + (palette ? (columns + 1) / 2 : 3 * columns);
    // The chunks besides the image data (IHDR 25, PLTE 60, pHYs 21, IEND
    // 12 and the signature), the image data's frame and zlib's two bytes
    // before and four after.
    const std::size_t largest = 128 + 3 * paletteSize + RowDeflater<instructions>::largestOutput(rowStride, rows);
    // Uninitialised on purpose: every byte is written before it is read.
    const std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[largest]);
    std::uint8_t* out = putSignature(file.get());
    out = putImageHeader(out, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                         palette ? std::uint8_t{4} : std::uint8_t{8}, palette ? ColourType::palette : ColourType::rgb);
    if (palette) {
        out = putPalette(out, *palette);
    }
    if (aspect) {
        // A pixel aspect.width wide and aspect.height high is aspect.height
        // pixels across in the length of aspect.width pixels down.
        out = putPixelAspect(out, aspect->height, aspect->width);
    }

    std::uint8_t* const chunk = out;
    out = beginChunk(chunk, "IDAT");
    // RFC 1950 section 2.2: deflate with a 32 KiB window, no dictionary,
    // the fastest level, and the check that makes the two bytes a multiple
    // of 31.
    *out++ = 0x78;
    *out++ = 0x01;
    {
        // In a scope of its own: the deflater's buffers go back to the heap
        // before the file's bytes are copied out, which then take memory the
        // process has already touched, not fresh pages.
        RowDeflater<instructions> deflater(rowStride, rows, pixelBytes, out);
        Adler32<instructions> check;
        std::uint64_t allBits = 0;
        std::vector<std::uint32_t> pixels;
        std::vector<std::uint8_t> colourNumbers;
        for (std::size_t y = 0; y < rows; ++y) {
            std::uint8_t* const row = deflater.nextRow();
            row[0] = 0; // no filter
            const std::uint8_t* const packed = palette ? picture.packedColourRow(static_cast<int>(y)) : nullptr;
            if (packed != nullptr) {
                // Four bits cannot hold a number above 15: nothing to check.
                std::memcpy(row + 1, packed, rowStride - 1);
            } else if (palette) {
                const std::uint8_t* numbers = picture.colourNumberRow(static_cast<int>(y));
                if (numbers == nullptr) {
                    pixels.resize(columns);
                    picture.fillRow(static_cast<int>(y), pixels);
                    colourNumbers.resize(columns);
                    for (std::size_t x = 0; x < columns; ++x) {
                        allBits |= pixels[x] > 15 ? 0xF0u : 0u;
                        colourNumbers[x] = static_cast<std::uint8_t>(pixels[x]);
                    }
                    numbers = colourNumbers.data();
                }
                packColourNumbers<instructions>(numbers, columns, row + 1, allBits);
            } else {
                pixels.resize(columns);
                picture.fillRow(static_cast<int>(y), pixels);
                std::uint8_t* channel = row + 1;
                for (const std::uint32_t colour : pixels) {
                    *channel++ = static_cast<std::uint8_t>(colour >> 16);
                    *channel++ = static_cast<std::uint8_t>(colour >> 8);
                    *channel++ = static_cast<std::uint8_t>(colour);
                }
            }
            check.add(row, rowStride);
            deflater.deflateRow();
        }
        if (outsideSixteenColours(allBits)) {
            throw std::invalid_argument("a colour number is not one of the 16 colours");
        }
        out = deflater.finish();
        out = putBigEndian(out, check.value());
    }
    out = endChunk(chunk, out);
    out = putImageEnd(out);
    return std::vector<std::uint8_t>(file.get(), out);
}

template std::vector<std::uint8_t> encodePngWith<Instructions::portable>(const Picture&);
#if defined(__SSE2__)
template std::vector<std::uint8_t> encodePngWith<Instructions::sse2>(const Picture&);
#endif

} // namespace png

std::vector<std::uint8_t> encodePng(const Picture& picture)
{
    return png::encodePngWith<png::fastestInstructions>(picture);
}

} // namespace biorhythm
