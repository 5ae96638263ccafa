/*
 * Round-trips bytes through separate readers: zlib's uncompress for what zlibCompress makes,
 * readIndexedPng for what the two PNG encoders make. The compression cases come from deflateCases,
 * and inflated turns each stream back into bytes to compare. The PNG tests save the encoded bytes
 * in a scratch directory first, because the reader is given a path. A drawn screen is also matched
 * with writeScreenPng's file by decoded indices and palette, so the two files may compress
 * differently.
 */
#include "platform/web/ScreenPng.h"

#include "platform/EmulatedScreen.h"
#include "platform/PngImage.h"
#include "platform/web/Deflate.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace biorhythm {
namespace {

std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream, std::size_t size)
{
    // One byte of slack lets a stream that decodes one byte too long show as a mismatch in the
    // caller; anything longer makes uncompress fail and throws below. It also keeps the buffer
    // non-empty when size is 0.
    std::vector<std::uint8_t> output(size + 1);
    uLongf outputSize = static_cast<uLongf>(output.size());
    const int status = uncompress(output.data(), &outputSize, stream.data(), static_cast<uLong>(stream.size()));
    if (status != Z_OK) {
        throw std::runtime_error("zlib refused the stream: " + std::to_string(status));
    }
    output.resize(outputSize);
    return output;
}

struct DeflateCase {
    const char* name;
    std::vector<std::uint8_t> data;
};

std::vector<DeflateCase> deflateCases()
{
    std::mt19937 random(15);
    std::vector<std::uint8_t> noise(5000);
    for (std::uint8_t& byte : noise) {
        byte = static_cast<std::uint8_t>(random());
    }
    std::vector<std::uint8_t> rows;
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 321; ++column) {
            rows.push_back(static_cast<std::uint8_t>(row % 3 == 0 ? column % 7 : column % 5));
        }
    }
    std::vector<std::uint8_t> everyValue;
    for (int value = 0; value < 256; ++value) {
        everyValue.push_back(static_cast<std::uint8_t>(value));
    }
    std::vector<std::uint8_t> runs;
    // Deflate matches run from 3 to 258 bytes, so these lengths fall below, on and past both
    // limits. The byte is the length modulo 256 (257 gives 1, 600 gives 88), which keeps
    // neighbouring runs distinct.
    for (std::size_t length : {1u, 2u, 3u, 4u, 10u, 257u, 258u, 259u, 600u, 40000u}) {
        runs.insert(runs.end(), length, static_cast<std::uint8_t>(length));
    }
    return {{"empty", {}},       {"one byte", {0x90}}, {"every byte value", everyValue}, {"noise", noise},
            {"repeated rows", rows}, {"runs of every length class", runs}};
}

TEST(Deflate, ZlibReadsBackEveryInput)
{
    const std::vector<std::size_t> distances{1, 321};
    for (const DeflateCase& testCase : deflateCases()) {
        const std::vector<std::uint8_t> stream = zlibCompress(testCase.data, distances);
        EXPECT_EQ(inflated(stream, testCase.data.size()), testCase.data) << testCase.name;
    }
}

TEST(Deflate, RunsAndRepeatedRowsShrink)
{
    // 112350 is 350 rows of 321 bytes: 640 pixels at two to a byte, plus a filter byte. With
    // Deflate's fixed codes a 258-byte match at distance 1 costs 13 bits, so some 436 of them need
    // about 710 bytes.
    const std::vector<std::uint8_t> blank(112350, 0);
    EXPECT_LT(zlibCompress(blank, std::vector<std::size_t>{1, 321}).size(), 1000u);
}

// The road example's kind of content: text, lines and curves on black.
EmulatedScreen drawnScreen()
{
    EmulatedScreen screen;
    screen.setBackgroundColour(1);
    screen.moveCursor(4, 30);
    for (int colour = 0; colour < 16; ++colour) {
        screen.setTextColour(colour);
        screen.printText("Chart \x82\xDB");
    }
    screen.drawLine(0, 58, 639, 58, 15, 0xFFFF);
    screen.drawLine(5, 300, 630, 120, 12, 0xF0F0);
    screen.drawBox(100, 100, 200, 349);
    return screen;
}

TEST(ScreenPng, LibpngReadsTheSameIndexedScreenAsTheHeadlessRendererWrites)
{
    const EmulatedScreen screen = drawnScreen();
    const ScratchDirectory directory;
    const std::vector<std::uint8_t> png = encodeScreenPng(screen);
    {
        // The inner block closes the stream, and so flushes it, before the file is read back.
        std::ofstream file(directory / "page.png", std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    writeScreenPng(directory / "shot.png", screen);
    const IndexedImage fromPage = readIndexedPng(directory / "page.png");
    const IndexedImage fromShot = readIndexedPng(directory / "shot.png");
    EXPECT_EQ(fromPage.width, 640);
    EXPECT_EQ(fromPage.height, 350);
    EXPECT_EQ(fromPage.indices, fromShot.indices);
    EXPECT_EQ(fromPage.palette, fromShot.palette);
    // Two files that shared a mistake would still equal each other, so the pixels are compared
    // with the screen too.
    EXPECT_EQ(std::vector<std::uint8_t>(screen.pixels().begin(), screen.pixels().end()), fromPage.indices);
}

TEST(ScreenPng, OddWidthsAndBadColoursAreHandled)
{
    std::array<std::uint32_t, 16> palette{};
    for (std::size_t index = 0; index < palette.size(); ++index) {
        palette[index] = static_cast<std::uint32_t>(index * 0x111111u);
    }
    const std::vector<std::uint8_t> colours{1, 2, 3, 15, 14, 13};
    const ScratchDirectory directory;
    // At four bits a pixel, three pixels fill one and a half bytes, and PNG starts each row on a
    // new byte. The second row, 15, 14, 13, would come back shifted if the rows ran together.
    const std::vector<std::uint8_t> png = encodeIndexedPng(3, 2, colours, palette);
    {
        std::ofstream file(directory / "odd.png", std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    const IndexedImage image = readIndexedPng(directory / "odd.png");
    EXPECT_EQ(image.indices, colours);
    EXPECT_EQ(image.palette, std::vector<std::uint32_t>(palette.begin(), palette.end()));

    EXPECT_THROW(encodeIndexedPng(3, 2, std::vector<std::uint8_t>{1, 2, 16, 0, 0, 0}, palette),
                 std::invalid_argument);
    EXPECT_THROW(encodeIndexedPng(3, 2, std::vector<std::uint8_t>{1, 2}, palette), std::invalid_argument);
    EXPECT_THROW(encodeIndexedPng(0, 2, {}, palette), std::invalid_argument);
}

} // namespace
} // namespace biorhythm
