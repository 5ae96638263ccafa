/*
 * Builds a complete PNG file in memory from colour numbers and a palette. encodeIndexedPng checks
 * its input, packs the pixels into rows, and then appends the signature and the chunks in the
 * order PNG requires: header, palette, compressed rows, end. appendChunk frames each chunk and
 * uses a checksum table computed at compile time. encodeScreenPng feeds it the pixels and palette
 * of an emulated screen.
 */
#include "platform/web/ScreenPng.h"

#include "platform/EmulatedScreen.h"
#include "platform/web/Deflate.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace biorhythm {

namespace {

constexpr int paletteSize = 16;

// The remainders of the reflected CRC-32 for each byte value. Index 128, for example, is shifted
// down to 1 in seven steps, and the eighth makes it 0xEDB88320.
constexpr std::array<std::uint32_t, 256> crcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < table.size(); ++index) {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        }
        table[index] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> crcValues = crcTable();

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Highest byte first, as PNG stores its numbers: 640 becomes 0, 0, 2, 128.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Length, type, body and the CRC of type and body.
void appendChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> body)
{
    appendBigEndian(out, static_cast<std::uint32_t>(body.size()));
    // Marks where the checksum starts, because the length just written is not part of it.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t index = typeStart; index < out.size(); ++index) {
        crc = crcValues[(crc ^ out[index]) & 0xFFu] ^ (crc >> 8);
    }
    appendBigEndian(out, crc ^ 0xFFFFFFFFu);
}

} // namespace

std::vector<std::uint8_t> encodeIndexedPng(int width, int height, std::span<const std::uint8_t> colourNumbers,
                                           const std::array<std::uint32_t, 16>& palette)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    const auto rowPixels = static_cast<std::size_t>(width);
    // With this equality each index below falls in a row less than height, so the writes into rows
    // stay in range.
    if (colourNumbers.size() != rowPixels * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("the number of colour numbers differs from width x height");
    }
    // Each row: filter type 0, then two pixels a byte, the left one high.
    const std::size_t rowBytes = 1 + (rowPixels + 1) / 2;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    for (std::size_t index = 0; index < colourNumbers.size(); ++index) {
        const std::uint8_t colour = colourNumbers[index];
        // A larger number would not fit its four bits: 17 in a right-hand pixel would also set a
        // bit of the left one.
        if (colour >= paletteSize) {
            throw std::invalid_argument("colour number " + std::to_string(colour) + " is not one of the 16 colours");
        }
        const std::size_t x = index % rowPixels;
        // With a width of 3, rowBytes is 1 + 2 = 3, and index 4 is row 1, x 1: byte 3 + 1 + 0 = 4,
        // low half. The low half of an odd row's last byte stays 0.
        std::uint8_t& target = rows[(index / rowPixels) * rowBytes + 1 + x / 2];
        target = static_cast<std::uint8_t>(target | (x % 2 == 0 ? colour << 4 : colour));
    }

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 4, palette colour, deflate, adaptive filters, no interlace.
    header.insert(header.end(), {4, 3, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    std::vector<std::uint8_t> colours;
    for (const std::uint32_t colour : palette) {
        // A palette value holds red, green and blue from bit 16 down: 0xAA5500 gives AA, 55, 00.
        // Bits above 23 are dropped.
        colours.insert(colours.end(), {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                       static_cast<std::uint8_t>(colour)});
    }
    appendChunk(png, "PLTE", colours);
    // One byte back finds runs of a single colour; rowBytes back is the same place in the row
    // above.
    const std::array<std::size_t, 2> repeatDistances{1, rowBytes};
    appendChunk(png, "IDAT", zlibCompress(rows, repeatDistances));
    appendChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> encodeScreenPng(const EmulatedScreen& screen)
{
    return encodeIndexedPng(EmulatedScreen::width, EmulatedScreen::height, screen.pixels(), screen.palette());
}

} // namespace biorhythm
