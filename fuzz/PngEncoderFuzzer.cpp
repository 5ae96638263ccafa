// Pictures of any size from 1 x 1 to 5120 x 2800 (most of them no larger
// than a screen), of colour numbers packed two a byte or of colours, made of
// runs, repeats of the row above and of the pixel eight before, and noise,
// as the input says: the encoder's file holds, in zlib's reading, exactly
// the rows it should (filter byte 0, then the pixels), and in libpng's every
// pixel comes back; both instruction sets give the same bytes; and a palette
// picture that gives a row no packed colours is refused.

#include "FuzzCheck.h"
#include "platform/png/PngEncoding.h"
#include "platform/screen/Picture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace biorhythm::fuzzing {
namespace {

constexpr int widest = 5120;
constexpr int highest = 2800;

enum class Kind { packedRows, colours, unpackedNumbers };

class FuzzPicture final : public Picture {
public:
    FuzzPicture(int width, int height, Kind kind, std::vector<std::uint32_t> pixels, const Palette& palette)
        : width_(width), height_(height), kind_(kind), pixels_(std::move(pixels)), palette_(palette)
    {
        const auto columns = static_cast<std::size_t>(width);
        if (kind == Kind::packedRows) {
            const std::size_t rowBytes = (columns + 1) / 2;
            packed_.assign(rowBytes * static_cast<std::size_t>(height), 0);
            for (std::size_t index = 0; index < pixels_.size(); ++index) {
                const std::size_t x = index % columns;
                const std::size_t at = index / columns * rowBytes + x / 2;
                packed_[at] |= static_cast<std::uint8_t>(x % 2 == 0 ? pixels_[index] << 4 : pixels_[index]);
            }
        }
    }
    int width() const noexcept override { return width_; }
    int height() const noexcept override { return height_; }
    std::optional<Palette> palette() const noexcept override
    {
        return kind_ == Kind::colours ? std::nullopt : std::optional<Palette>(palette_);
    }
    std::optional<PixelAspect> pixelAspect() const noexcept override
    {
        return width_ % 3 == 0 ? std::optional<PixelAspect>(PixelAspect{35, 48}) : std::nullopt;
    }
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override
    {
        std::copy_n(pixels_.begin() + offset(y), width_, pixels.begin());
    }
    const std::uint8_t* packedColourRow(int y) const noexcept override
    {
        return kind_ == Kind::packedRows ? packed_.data() + static_cast<std::ptrdiff_t>(y) * ((width_ + 1) / 2)
                                         : nullptr;
    }

    // The image data as the file should hold it before compression.
    std::vector<std::uint8_t> filteredRows() const
    {
        std::vector<std::uint8_t> rows;
        const auto columns = static_cast<std::size_t>(width_);
        for (int y = 0; y < height_; ++y) {
            rows.push_back(0);
            const auto row = pixels_.begin() + offset(y);
            if (kind_ == Kind::colours) {
                for (std::size_t x = 0; x < columns; ++x) {
                    const std::uint32_t colour = row[static_cast<std::ptrdiff_t>(x)];
                    rows.insert(rows.end(),
                                {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                 static_cast<std::uint8_t>(colour)});
                }
            } else {
                for (std::size_t x = 0; x < columns; x += 2) {
                    const std::uint32_t right = x + 1 < columns ? row[static_cast<std::ptrdiff_t>(x + 1)] : 0;
                    rows.push_back(static_cast<std::uint8_t>((row[static_cast<std::ptrdiff_t>(x)] << 4) | right));
                }
            }
        }
        return rows;
    }

    // Pixel k as 0xRRGGBB.
    std::uint32_t colourAt(std::size_t index) const
    {
        return kind_ == Kind::colours ? pixels_[index] : palette_[pixels_[index]];
    }

private:
    std::ptrdiff_t offset(int y) const { return static_cast<std::ptrdiff_t>(y) * width_; }

    int width_;
    int height_;
    Kind kind_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint8_t> packed_;
    Palette palette_;
};

// The input read a byte at a time, zeros past its end.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() { return (byte() << 8) | byte(); }
    bool atEnd() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Pixels made by stretches: each stretch a kind and a length from the input,
// then the pixels as that kind makes them; the input read to its end starts
// again from its stretches' beginning.
std::vector<std::uint32_t> makePixels(Input& input, int width, int height, bool colours)
{
    const auto columns = static_cast<std::size_t>(width);
    const std::size_t count = columns * static_cast<std::size_t>(height);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(count);
    std::mt19937 noise(input.word());
    const std::uint32_t mask = colours ? 0xFFFFFFu : 15u;
    // Stretches made once and taken in turn, so that a short input still
    // describes a whole large picture.
    struct Stretch {
        std::uint32_t kind;
        std::size_t length;
        std::uint32_t value;
    };
    std::vector<Stretch> stretches;
    while (!input.atEnd() && stretches.size() < 4096) {
        const std::uint32_t kind = input.byte();
        const std::size_t length = 1 + ((std::size_t{input.byte()} << (kind >> 5)) % (4 * columns + 1));
        const std::uint32_t value = colours ? (input.word() << 8 | input.byte()) : input.byte();
        stretches.push_back({kind % 5, length, value & mask});
    }
    if (stretches.empty()) {
        stretches.push_back({0, count, 0});
    }
    for (std::size_t next = 0; pixels.size() < count; next = (next + 1) % stretches.size()) {
        const Stretch stretch = stretches[next];
        const std::size_t end = std::min(count, pixels.size() + stretch.length);
        while (pixels.size() < end) {
            const std::size_t at = pixels.size();
            switch (stretch.kind) {
            case 1: // the row above
                pixels.push_back(at >= columns ? pixels[at - columns] : stretch.value);
                break;
            case 2: // eight pixels before
                pixels.push_back(at >= 8 ? pixels[at - 8] : stretch.value);
                break;
            case 3: // noise
                pixels.push_back(noise() & mask);
                break;
            case 4: // the row above with a pixel changed now and then
                pixels.push_back(at >= columns && noise() % 64 != 0 ? pixels[at - columns] : noise() & mask);
                break;
            default: // one colour
                pixels.push_back(stretch.value);
                break;
            }
        }
    }
    return pixels;
}

// The image data of a PNG, inflated by zlib.
std::vector<std::uint8_t> imageData(const std::vector<std::uint8_t>& file, std::size_t expectedSize)
{
    std::vector<std::uint8_t> stream;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::size_t size = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16)
                                 | (std::size_t{file[at + 2]} << 8) | file[at + 3];
        require(at + 12 + size <= file.size(), "a chunk runs past the end of the file");
        const auto check = static_cast<std::uint32_t>(crc32(0, file.data() + at + 4, static_cast<uInt>(size + 4)));
        const std::uint8_t* const stored = file.data() + at + 8 + size;
        require(check
                    == ((std::uint32_t{stored[0]} << 24) | (std::uint32_t{stored[1]} << 16)
                        | (std::uint32_t{stored[2]} << 8) | stored[3]),
                "a chunk's CRC-32 is wrong");
        if (std::memcmp(file.data() + at + 4, "IDAT", 4) == 0) {
            stream.insert(stream.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
        }
        at += 12 + size;
    }
    require(at == file.size(), "the file does not end with its last chunk");
    std::vector<std::uint8_t> inflated(expectedSize + 1);
    uLongf size = inflated.size();
    require(uncompress(inflated.data(), &size, stream.data(), stream.size()) == Z_OK,
            "zlib does not read the image data");
    inflated.resize(size);
    return inflated;
}

} // namespace
} // namespace biorhythm::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace biorhythm;
    using namespace biorhythm::fuzzing;
    Input input(data, size);
    // Most pictures of a screen's size or less, so that most runs are
    // quick; with bit 6 of the shifts' byte, any size up to the largest.
    // Either shifted smaller by up to seven places each way.
    const std::uint32_t wide = input.word();
    const std::uint32_t high = input.word();
    const std::uint32_t shifts = input.byte();
    const bool large = (shifts & 0x40) != 0;
    const int width = 1 + static_cast<int>((wide % (large ? widest : 700)) >> (shifts & 7));
    const int height = 1 + static_cast<int>((high % (large ? highest : 400)) >> ((shifts >> 3) & 7));
    const std::uint32_t choice = input.byte();
    // Now and then a palette picture with its numbers through fillRow only.
    const Kind kind = (choice & 0x80) != 0 ? Kind::unpackedNumbers : static_cast<Kind>(choice % 2);
    const bool unpacked = kind == Kind::unpackedNumbers;
    Picture::Palette palette{};
    for (std::uint32_t& colour : palette) {
        colour = (input.word() << 8 | input.byte()) & 0xFFFFFFu;
    }
    std::vector<std::uint32_t> pixels = makePixels(input, width, height, kind == Kind::colours);
    const FuzzPicture picture(width, height, kind, std::move(pixels), palette);

    std::vector<std::uint8_t> file;
    bool refused = false;
    try {
        file = encodePng(picture);
    } catch (const std::invalid_argument&) {
        refused = true;
    }
    require(refused == unpacked,
            unpacked ? "a palette picture of no packed rows is taken" : "a sound picture is refused");
    if (refused) {
        return 0;
    }
    require(png::encodePngWith<deflate::InstructionSet::portable>(picture) == file,
            "the portable instructions give other bytes");

    const std::vector<std::uint8_t> expected = picture.filteredRows();
    require(imageData(file, expected.size()) == expected, "zlib reads other image data back");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    require(png_image_begin_read_from_memory(&image, file.data(), file.size()) != 0, "libpng does not read the file");
    require(image.width == static_cast<png_uint_32>(width) && image.height == static_cast<png_uint_32>(height),
            "libpng reads another size");
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    require(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0, "libpng does not read the pixels");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t colour =
            (std::uint32_t{rgb[3 * index]} << 16) | (std::uint32_t{rgb[3 * index + 1]} << 8) | rgb[3 * index + 2];
        require(colour == picture.colourAt(index), "libpng reads another pixel back");
    }
    return 0;
}
