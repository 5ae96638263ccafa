#include "platform/png/PngEncoding.h"

#include "platform/deflate/Adler32.h"
#include "platform/deflate/RowDeflater.h"
#include "platform/png/PngChunks.h"
#include "platform/png/ScreenCode.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

namespace biorhythm {

namespace png {

namespace {

using deflate::InstructionSet;

constexpr std::size_t paletteSize = 16;

// How the picture's rows are laid out in the image data.
struct ImageLayout {
    std::size_t columns = 0;
    std::size_t rows = 0;
    bool palette = false;
    std::size_t pixelBytes = 0;
    std::size_t rowStride = 0; // the filter byte and the pixels
    // Written in the codes chosen before for screens (ScreenCode.h).
    bool screenCodes = false;
};

ImageLayout layoutOf(const Picture& picture, bool palette)
{
    ImageLayout layout;
    layout.columns = static_cast<std::size_t>(picture.width());
    layout.rows = static_cast<std::size_t>(picture.height());
    layout.palette = palette;
    layout.pixelBytes = palette ? 1 : 3;
    layout.rowStride = 1 + (palette ? (layout.columns + 1) / 2 : 3 * layout.columns);
    layout.screenCodes = palette && layout.rowStride * layout.rows <= screenImageBytes;
    return layout;
}

// The signature and the chunks before the image data: IHDR, the palette
// where there is one, and the pixel shape where it is not square.
std::uint8_t* putChunksBeforeImage(std::uint8_t* out, const Picture& picture,
                                   const std::optional<Picture::Palette>& palette)
{
    out = putSignature(out);
    out = putImageHeader(out, static_cast<std::uint32_t>(picture.width()), static_cast<std::uint32_t>(picture.height()),
                         palette ? std::uint8_t{4} : std::uint8_t{8}, palette ? ColourType::palette : ColourType::rgb);
    if (palette) {
        out = putPalette(out, *palette);
    }
    if (const std::optional<Picture::PixelAspect> aspect = picture.pixelAspect()) {
        // A pixel aspect.width wide and aspect.height high is aspect.height
        // pixels across in the length of aspect.width pixels down.
        out = putPixelAspect(out, aspect->height, aspect->width);
    }
    return out;
}

// Each colour's red, green and blue bytes.
void putChannels(std::span<const std::uint32_t> colours, std::uint8_t* channel)
{
    for (const std::uint32_t colour : colours) {
        *channel++ = static_cast<std::uint8_t>(colour >> 16);
        *channel++ = static_cast<std::uint8_t>(colour >> 8);
        *channel++ = static_cast<std::uint8_t>(colour);
    }
}

// A row's pixels as the image data holds them: the packed colour numbers as
// the picture gives them (four bits cannot hold a number above 15: nothing
// to check), or each colour's three channels.
class RowFiller {
public:
    RowFiller(const Picture& picture, const ImageLayout& layout) : picture_(picture), layout_(layout)
    {
        if (!layout.palette) {
            colours_.resize(layout.columns);
        }
    }

    void fill(std::size_t y, std::uint8_t* pixels)
    {
        const auto row = static_cast<int>(y);
        if (layout_.palette) {
            const std::uint8_t* const packed = picture_.packedColourRow(row);
            if (packed == nullptr) {
                throw std::invalid_argument("a palette picture gives a row no packed colours");
            }
            std::memcpy(pixels, packed, layout_.rowStride - 1);
            return;
        }
        picture_.fillRow(row, colours_);
        putChannels(colours_, pixels);
    }

private:
    const Picture& picture_;
    const ImageLayout& layout_;
    std::vector<std::uint32_t> colours_;
};

// IDAT, at `chunk`: the filtered rows as a zlib stream (RFC 1950).
template <InstructionSet instructions>
std::uint8_t* putImageData(std::uint8_t* chunk, const Picture& picture, const ImageLayout& layout)
{
    std::uint8_t* out = beginChunk(chunk, "IDAT");
    // RFC 1950 section 2.2: deflate with a 32 KiB window, no dictionary,
    // the fastest level, and the check that makes the two bytes a multiple
    // of 31.
    *out++ = 0x78;
    *out++ = 0x01;
    {
        // In a scope of its own: the deflater's buffers go back to the heap
        // before the file's bytes are copied out, which then take memory the
        // process has already touched, not fresh pages.
        // A screen's colour numbers in codes chosen before from what
        // screens hold, each symbol coded as it is found; other pictures,
        // enlarged screens among them, in codes chosen from their own
        // symbols, gathered block by block.
        // Before the deflater, which reads them where they are.
        std::optional<deflate::PresetCodes> ownCodes;
        std::optional<deflate::RowDeflater<instructions>> deflaterStorage;
        if (layout.screenCodes) {
            // Made by the compiler for a screen's rows; a smaller
            // picture's rows reach back other distances, whose codes are
            // made here.
            const std::array<std::uint32_t, 3> distances =
                deflate::repeatDistances(layout.rowStride, layout.pixelBytes);
            if (!screenPresetCodes.isFor(distances)) {
                ownCodes.emplace(deflate::presetCodes(screenCodeLengths, distances, screenDistanceCounts));
            }
            deflaterStorage.emplace(layout.rowStride, layout.rows, layout.pixelBytes, out,
                                    ownCodes ? *ownCodes : screenPresetCodes);
        } else {
            deflaterStorage.emplace(layout.rowStride, layout.rows, layout.pixelBytes, out);
        }
        deflate::RowDeflater<instructions>& deflater = *deflaterStorage;
        deflate::Adler32<instructions> check;
        RowFiller filler(picture, layout);
        for (std::size_t y = 0; y < layout.rows; ++y) {
            std::uint8_t* const row = deflater.nextRow();
            row[0] = 0; // no filter
            filler.fill(y, row + 1);
            deflater.deflateRow();
            // A row the same as the one above adds what that row added.
            if (deflater.repeatedRowAbove()) {
                check.addAgain();
            } else {
                check.add(row, layout.rowStride);
            }
        }
        out = deflater.finish();
        out = putBigEndian(out, check.value());
    }
    return endChunk(chunk, out);
}

} // namespace

template <InstructionSet instructions>
std::vector<std::uint8_t> encodePngWith(const Picture& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    const std::optional<Picture::Palette> palette = picture.palette();
    const ImageLayout layout = layoutOf(picture, palette.has_value());
    // The chunks besides the image data (IHDR 25, PLTE 60, pHYs 21, IEND
    // 12 and the signature), the image data's frame and zlib's two bytes
    // before and four after.
    using Deflater = deflate::RowDeflater<instructions>;
    const std::size_t largest = 128 + 3 * paletteSize
                                + (layout.screenCodes ? Deflater::largestModelledOutput(layout.rowStride, layout.rows)
                                                      : Deflater::largestOutput(layout.rowStride, layout.rows));
    // Uninitialised on purpose: every byte is written before it is read.
    const std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[largest]);
    std::uint8_t* out = putChunksBeforeImage(file.get(), picture, palette);
    out = putImageData<instructions>(out, picture, layout);
    out = putImageEnd(out);
    return std::vector<std::uint8_t>(file.get(), out);
}

template std::vector<std::uint8_t> encodePngWith<InstructionSet::portable>(const Picture&);
#if defined(__SSE2__)
template std::vector<std::uint8_t> encodePngWith<InstructionSet::sse2>(const Picture&);
#endif

} // namespace png

std::vector<std::uint8_t> encodePng(const Picture& picture)
{
    return png::encodePngWith<deflate::fastestInstructionSet>(picture);
}

} // namespace biorhythm
