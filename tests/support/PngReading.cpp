/*
 * Turns a PNG file into memory in two guarded steps, first the header and palette, then the pixel
 * rows. Both public readers go through decodePng, which owns the file, the libpng structures and
 * the pixel buffer. It calls two small functions that each set their own jump target and return
 * false on an error, and decodePng turns that into an exception worded from the message recorded
 * in the reader. The header must be read first, because its row size decides how large the buffer
 * is and where the row pointers aim.
 */
#include "support/PngReading.h"

#include "platform/files/SystemError.h"
#include "platform/text/EscapedText.h"
#include "support/PngSupport.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace biorhythm {

using namespace png_support;

namespace {

// This many bytes are read by hand to test the signature, and libpng is then told to skip the same
// number.
constexpr std::size_t signatureBytes = 8;

// Owns the reader's structures across the two steps of reading a file.
struct PngReader {
    PngReader() = default;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader()
    {
        // Runs when decodePng returns or throws. An info still null, because creating it failed,
        // is accepted here.
        if (png != nullptr) {
            png_destroy_read_struct(&png, &info, nullptr);
        }
    }

    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng keeps the address of this record as its error pointer, so it must not move while png
    // lives; hence the deleted copies.
    ErrorRecord error;
};

// Plain data owned by the caller, so a jump out of readPngHeader skips no destructor. For a colour
// type other than palette or RGB, rowBytes stays 0.
struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0;
    std::size_t rowBytes = 0;
    int paletteCount = 0;
    std::array<png_color, 256> palette{};
};

// Reads up to the image data and asks for palette indices a byte each, or
// for 8-bit RGB.
bool readPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    // libpng reports its errors only by a longjmp back to here.
    if (setjmp(png_jmpbuf(png)) != 0) { // NOLINT(cert-err52-cpp)
        return false;
    }
    png_init_io(png, file);
    // decodePng has already consumed the signature from the stream; without this call libpng would
    // look for it again and fail.
    png_set_sig_bytes(png, static_cast<int>(signatureBytes));
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->colourType = png_get_color_type(png, info);
    if (header->colourType == PNG_COLOR_TYPE_RGB) {
        // Cuts 16-bit channels down to 8, so a pixel takes three bytes whatever the file's depth.
        png_set_strip_16(png);
        png_set_interlace_handling(png);
        // Applies the requested conversions to info; the row size asked for before this call would
        // still describe the file's own layout.
        png_read_update_info(png, info);
        header->rowBytes = png_get_rowbytes(png, info);
        return true;
    }
    if (header->colourType != PNG_COLOR_TYPE_PALETTE) {
        // Not a libpng error, so this reports success and leaves decodePng to reject the colour
        // type with its own message.
        return true;
    }
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == PNG_INFO_PLTE) {
        // Keeps the copy below within the 256 entries of the array.
        header->paletteCount = count < 0 ? 0 : (count > 256 ? 256 : count);
        std::memcpy(header->palette.data(), colours,
                    sizeof(png_color) * static_cast<std::size_t>(header->paletteCount));
    }
    // Spreads indices of 1, 2 or 4 bits to a byte each: a row of five 4-bit pixels grows from 3
    // bytes to 5.
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Fills the buffer behind the row pointers, which must already match the height and row size found
// by readPngHeader. Reading on to the end also brings up errors that lie after the pixels.
bool readPngRows(png_structp png, png_infop info, png_bytepp rows)
{
    // libpng reports its errors only by a longjmp back to here.
    if (setjmp(png_jmpbuf(png)) != 0) { // NOLINT(cert-err52-cpp)
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// The rows of a palette PNG (one byte a pixel) or of an 8-bit RGB one (three).
struct DecodedPng {
    PngHeader header;
    std::vector<png_byte> bytes;
};

DecodedPng decodePng(const std::filesystem::path& path)
{
    const OpenFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // Saved at once, since building the message may itself change errno.
        const int openError = errno;
        throw std::runtime_error("cannot open " + escapedText(path.string()) + ": " + systemError(openError));
    }
    std::array<png_byte, signatureBytes> signature{};
    if (std::fread(signature.data(), 1, signature.size(), file.get()) != signature.size()
        || png_sig_cmp(signature.data(), 0, signature.size()) != 0) {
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
    DecodedPng decoded;
    PngHeader& header = decoded.header;
    if (!readPngHeader(reader.png, reader.info, file.get(), &header)) {
        throw std::runtime_error("cannot read " + escapedText(path.string()) + ": " + reader.error.message.data());
    }
    // Comes before the row size check, which knows just these two layouts and would give a
    // misleading message for others.
    if (header.colourType != PNG_COLOR_TYPE_PALETTE && header.colourType != PNG_COLOR_TYPE_RGB) {
        throw std::runtime_error(escapedText(path.string()) + " is neither a palette nor an RGB PNG");
    }
    const std::size_t bytesPerPixel = header.colourType == PNG_COLOR_TYPE_PALETTE ? 1 : 3;
    if (header.rowBytes != header.width * bytesPerPixel) {
        throw std::runtime_error(escapedText(path.string()) + " does not unpack to whole bytes a pixel");
    }
    decoded.bytes.resize(header.rowBytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // The pointers aim into decoded.bytes, so that vector must not be resized until the rows
        // are read.
        rows[y] = decoded.bytes.data() + y * header.rowBytes;
    }
    if (!readPngRows(reader.png, reader.info, rows.data())) {
        throw std::runtime_error("cannot read " + escapedText(path.string()) + ": " + reader.error.message.data());
    }
    return decoded;
}

std::uint32_t colourOf(const png_color& colour)
{
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456.
    return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

} // namespace

IndexedImage readIndexedPng(const std::filesystem::path& path)
{
    DecodedPng decoded = decodePng(path);
    if (decoded.header.colourType != PNG_COLOR_TYPE_PALETTE) {
        throw std::runtime_error(escapedText(path.string()) + " is not a palette PNG");
    }
    IndexedImage image;
    image.width = static_cast<int>(decoded.header.width);
    image.height = static_cast<int>(decoded.header.height);
    // Moves just the pixels out; the header with its palette stays usable for the loop below.
    image.indices = std::move(decoded.bytes);
    for (int index = 0; index < decoded.header.paletteCount; ++index) {
        image.palette.push_back(colourOf(decoded.header.palette[static_cast<std::size_t>(index)]));
    }
    return image;
}

ColourImage readColourPng(const std::filesystem::path& path)
{
    const DecodedPng decoded = decodePng(path);
    ColourImage image;
    image.width = static_cast<int>(decoded.header.width);
    image.height = static_cast<int>(decoded.header.height);
    image.colours.reserve(static_cast<std::size_t>(decoded.header.width) * decoded.header.height);
    if (decoded.header.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (const png_byte index : decoded.bytes) {
            // Palette entries past paletteCount are zero filler, so such an index would otherwise
            // pass for black.
            if (index >= decoded.header.paletteCount) {
                throw std::runtime_error(escapedText(path.string()) + " has a pixel outside its palette");
            }
            image.colours.push_back(colourOf(decoded.header.palette[index]));
        }
        return image;
    }
    // Steps a whole pixel at a time: two pixels are 6 bytes, read at offsets 0 and 3.
    for (std::size_t offset = 0; offset + 2 < decoded.bytes.size(); offset += 3) {
        image.colours.push_back(
            colourOf(png_color{decoded.bytes[offset], decoded.bytes[offset + 1], decoded.bytes[offset + 2]}));
    }
    return image;
}

} // namespace biorhythm
