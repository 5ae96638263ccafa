#include "platform/PngImage.h"

#include "platform/EmulatedScreen.h"
#include "platform/EscapedText.h"
#include "platform/FileReplacement.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

// libpng reports an error by a longjmp back to the last setjmp. A longjmp
// that skips the destructor of a C++ object is undefined, so every call into
// libpng that may fail runs in a function of its own that holds only plain
// data, and the objects that own memory or files live in its caller, which
// the jump never leaves.

namespace biorhythm {

namespace {

constexpr int paletteSize = 16;
constexpr int writtenBitDepth = 4;
constexpr std::size_t signatureBytes = 8;

struct ErrorRecord {
    std::array<char, 256> message{};
};

void recordMessage(ErrorRecord* record, const char* message)
{
    std::snprintf(record->message.data(), record->message.size(), "%s", message);
}

void recordErrorAndJump(png_structp png, png_const_charp message)
{
    recordMessage(static_cast<ErrorRecord*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

std::string systemError(int errorNumber)
{
    return std::strerror(errorNumber);
}

// The whole of libpng's work for one written file.
bool encodeIndexedPng(std::FILE* file, png_uint_32 width, png_uint_32 height, png_bytepp rows,
                      const png_color* colours, ErrorRecord* error)
{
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
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, writtenBitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, paletteSize);
    // A screen is long runs of one colour: run-length matching finds them
    // at a fraction of the cost of the default search.
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Owns the reader's structures across the two steps of reading a file.
struct PngReader {
    PngReader() = default;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader()
    {
        if (png != nullptr) {
            png_destroy_read_struct(&png, &info, nullptr);
        }
    }

    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorRecord error;
};

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0;
    std::size_t rowBytes = 0;
    int paletteCount = 0;
    std::array<png_color, 256> palette{};
};

// Reads up to the image data and asks for palette indices a byte each.
bool readPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, static_cast<int>(signatureBytes));
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->colourType = png_get_color_type(png, info);
    if (header->colourType != PNG_COLOR_TYPE_PALETTE) {
        return true;
    }
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == PNG_INFO_PLTE) {
        header->paletteCount = count < 0 ? 0 : (count > 256 ? 256 : count);
        std::memcpy(header->palette.data(), colours, sizeof(png_color) * static_cast<std::size_t>(header->paletteCount));
    }
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool readPngRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

} // namespace

void writeIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> colourNumbers, const std::array<std::uint32_t, 16>& palette)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (colourNumbers.size() != pixelCount) {
        throw std::invalid_argument("the number of colour numbers differs from width x height");
    }
    // Two pixels a byte, the left one in the high half.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<png_byte> packed(rowBytes * static_cast<std::size_t>(height), 0);
    // Every colour number is checked in the same pass that packs it.
    std::uint8_t allColourBits = 0;
    const auto rowPixels = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* source = colourNumbers.data() + y * rowPixels;
        png_byte* target = packed.data() + y * rowBytes;
        for (std::size_t pair = 0; pair < rowPixels / 2; ++pair) {
            const std::uint8_t left = source[2 * pair];
            const std::uint8_t right = source[2 * pair + 1];
            allColourBits = static_cast<std::uint8_t>(allColourBits | left | right);
            target[pair] = static_cast<png_byte>((left << 4) | (right & 15));
        }
        if (rowPixels % 2 != 0) {
            allColourBits = static_cast<std::uint8_t>(allColourBits | source[rowPixels - 1]);
            target[rowBytes - 1] = static_cast<png_byte>((source[rowPixels - 1] & 15) << 4);
        }
    }
    if (allColourBits >= paletteSize) {
        const auto outside = std::ranges::find_if(colourNumbers, [](std::uint8_t colour) { return colour >= paletteSize; });
        throw std::invalid_argument("colour number " + std::to_string(*outside) + " is not one of the 16 colours");
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = packed.data() + y * rowBytes;
    }
    std::array<png_color, paletteSize> colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        colours[index].red = static_cast<png_byte>((palette[index] >> 16) & 0xFF);
        colours[index].green = static_cast<png_byte>((palette[index] >> 8) & 0xFF);
        colours[index].blue = static_cast<png_byte>(palette[index] & 0xFF);
    }

    FileReplacement file(path);
    ErrorRecord error;
    if (!encodeIndexedPng(file.stream(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                          rows.data(), colours.data(), &error)) {
        // libpng says only "Write Error"; the system knows why.
        const int writeError = errno;
        file.fail(std::ferror(file.stream()) != 0 ? systemError(writeError) : std::string(error.message.data()));
    }
    file.commit();
}

void writeScreenPng(const std::filesystem::path& path, const EmulatedScreen& screen)
{
    writeIndexedPng(path, EmulatedScreen::width, EmulatedScreen::height, screen.pixels(), screen.palette());
}

IndexedImage readIndexedPng(const std::filesystem::path& path)
{
    const OpenFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int openError = errno;
        throw std::runtime_error("cannot open " + escapedText(path.string()) + ": " + systemError(openError));
    }
    std::array<png_byte, signatureBytes> signature{};
    if (std::fread(signature.data(), 1, signature.size(), file.get()) != signature.size() ||
        png_sig_cmp(signature.data(), 0, signature.size()) != 0) {
        throw std::runtime_error(escapedText(path.string()) + " is not a PNG file");
    }

    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.error, recordErrorAndJump, ignoreWarning);
    if (reader.png != nullptr) {
        reader.info = png_create_info_struct(reader.png);
    }
    if (reader.info == nullptr) {
        throw std::runtime_error("cannot set up the PNG reader for " + escapedText(path.string()));
    }
    PngHeader header;
    if (!readPngHeader(reader.png, reader.info, file.get(), &header)) {
        throw std::runtime_error("cannot read " + escapedText(path.string()) + ": " + reader.error.message.data());
    }
    if (header.colourType != PNG_COLOR_TYPE_PALETTE) {
        throw std::runtime_error(escapedText(path.string()) + " is not a palette PNG");
    }
    if (header.rowBytes != header.width) {
        throw std::runtime_error(escapedText(path.string()) + " does not unpack to one byte a pixel");
    }

    IndexedImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.indices.resize(static_cast<std::size_t>(header.width) * header.height);
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = image.indices.data() + y * header.width;
    }
    if (!readPngRows(reader.png, reader.info, rows.data())) {
        throw std::runtime_error("cannot read " + escapedText(path.string()) + ": " + reader.error.message.data());
    }
    for (int index = 0; index < header.paletteCount; ++index) {
        const png_color& colour = header.palette[static_cast<std::size_t>(index)];
        image.palette.push_back((std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue);
    }
    return image;
}

} // namespace biorhythm
