/*
 * Checks the functions that write PNG chunks straight into a caller's buffer. Each one takes the
 * place to write at and returns the place after its last byte, and written() turns that pair into
 * a vector to compare. Expected chunks are spelled out up to their check, which zlib computes
 * apart from the code under test. Chunks of known content go through a table; one filled by its
 * caller goes through beginChunk and then endChunk.
 */
#include "platform/png/PngChunks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <functional>
#include <vector>

namespace biorhythm::png {
namespace {

std::vector<std::uint8_t> written(const std::function<std::uint8_t*(std::uint8_t*)>& put)
{
    // The returned end less the start gives the length to keep. The put function is not told the
    // size, so a chunk and its 12 bytes of framing must fit in 1024.
    std::vector<std::uint8_t> bytes(1024);
    bytes.resize(static_cast<std::size_t>(put(bytes.data()) - bytes.data()));
    return bytes;
}

// Each chunk byte for byte: length, type, data, and the CRC-32 of type and
// data, which the last four bytes here give as zlib computes it.
TEST(PngChunks, EachChunkIsLaidOutByteForByte)
{
    const std::array<std::uint32_t, 2> colours = {0x123456u, 0xABCDEFu};
    const struct {
        const char* name;
        std::function<std::uint8_t*(std::uint8_t*)> put;
        std::vector<std::uint8_t> withoutCheck;
    } cases[] = {
        {"IHDR",
         [](std::uint8_t* out) { return putImageHeader(out, 640, 350, 4, ColourType::palette); },
         {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 2, 0x80, 0, 0, 1, 0x5E, 4, 3, 0, 0, 0}},
        {"IHDR of RGB",
         [](std::uint8_t* out) { return putImageHeader(out, 1, 0x01020304, 8, ColourType::rgb); },
         {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 1, 2, 3, 4, 8, 2, 0, 0, 0}},
        {"PLTE",
         [&](std::uint8_t* out) { return putPalette(out, colours); },
         {0, 0, 0, 6, 'P', 'L', 'T', 'E', 0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF}},
        {"pHYs",
         [](std::uint8_t* out) { return putPixelAspect(out, 48, 35); },
         {0, 0, 0, 9, 'p', 'H', 'Y', 's', 0, 0, 0, 48, 0, 0, 0, 35, 0}},
        {"IEND", [](std::uint8_t* out) { return putImageEnd(out); }, {0, 0, 0, 0, 'I', 'E', 'N', 'D'}},
    };
    for (const auto& testCase : cases) {
        std::vector<std::uint8_t> expected = testCase.withoutCheck;
        // Starts after the four length bytes, which the check does not cover: for IEND only the
        // four type letters count.
        const auto check =
            static_cast<std::uint32_t>(crc32(0, expected.data() + 4, static_cast<uInt>(expected.size() - 4)));
        for (const int shift : {24, 16, 8, 0}) {
            expected.push_back(static_cast<std::uint8_t>(check >> shift));
        }
        EXPECT_EQ(written(testCase.put), expected) << testCase.name;
    }
    EXPECT_EQ(written(putImageEnd),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
    EXPECT_EQ(written(putSignature), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
}

// A chunk whose data its caller writes gets the data's length and check.
TEST(PngChunks, ACallersDataIsFramed)
{
    const std::vector<std::uint8_t> bytes = written([](std::uint8_t* out) {
        std::uint8_t* data = beginChunk(out, "IDAT");
        for (int index = 0; index < 300; ++index) {
            *data++ = static_cast<std::uint8_t>(index);
        }
        return endChunk(out, data);
    });
    // 4 bytes of length, 4 of type, 300 of data and 4 of check; 300 is 0x012C, so two length bytes
    // are in use.
    ASSERT_EQ(bytes.size(), 312u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<std::uint8_t>{0, 0, 1, 0x2C, 'I', 'D', 'A', 'T'}));
    // 304 is type and data together, so the check fills bytes 308 to 311, highest byte first.
    const auto check = static_cast<std::uint32_t>(crc32(0, bytes.data() + 4, 304));
    EXPECT_EQ(bytes[308], check >> 24);
    EXPECT_EQ(bytes[311], check & 0xFFu);
}

} // namespace
} // namespace biorhythm::png
