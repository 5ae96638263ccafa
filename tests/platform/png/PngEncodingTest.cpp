#include "platform/png/PngEncoding.h"

#include "platform/png/PngImage.h"
#include "platform/screen/Palette.h"
#include "platform/screen/ScreenPicture.h"
#include "support/InstructionSets.h"
#include "support/PngReading.h"
#include "support/PngWriting.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

struct NumberedPicture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> colours;
};

NumberedPicture makePicture(std::string name, int width, int height,
                            const std::function<std::uint8_t(int, int)>& colourAt)
{
    NumberedPicture picture{std::move(name), width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.colours.push_back(colourAt(x, y));
        }
    }
    return picture;
}

// Runs of one colour, rows that repeat the row above, and rows that repeat
// it only in part, at random: what a screen is made of, in every length.
NumberedPicture randomScreenLike(std::mt19937& generator, int width, int height)
{
    std::uniform_int_distribution<int> colour(0, 15);
    std::uniform_int_distribution<int> runLength(1, 300);
    std::uniform_int_distribution<int> rowKind(0, 3);
    NumberedPicture picture{"random " + std::to_string(width) + " x " + std::to_string(height), width, height, {}};
    const auto rowWidth = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const int kind = y == 0 ? 0 : rowKind(generator);
        const std::size_t start = picture.colours.size();
        if (kind == 1) {
            picture.colours.insert(picture.colours.end(), picture.colours.end() - static_cast<std::ptrdiff_t>(rowWidth),
                                   picture.colours.end());
            continue;
        }
        while (picture.colours.size() - start < rowWidth) {
            const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(runLength(generator)),
                                                             rowWidth - (picture.colours.size() - start));
            const auto value = static_cast<std::uint8_t>(colour(generator));
            for (std::size_t index = 0; index < length; ++index) {
                const std::size_t position = picture.colours.size();
                // Partly the row above: every other run copies it.
                picture.colours.push_back(kind == 2 && (position / 7) % 2 == 0 ? picture.colours[position - rowWidth]
                                                                               : value);
            }
        }
    }
    return picture;
}

IndexedImage writtenAndReadBack(const ScratchDirectory& directory, const NumberedPicture& picture,
                                const std::array<std::uint32_t, 16>& palette)
{
    const std::filesystem::path path = directory.path() / "picture.png";
    writeIndexedPng(path, picture.width, picture.height, picture.colours, palette);
    return readIndexedPng(path);
}

// libpng checks every chunk's CRC and zlib the stream's own check, so a
// picture that reads back whole was written as a sound PNG.
TEST(PngEncoding, EveryKindOfRunAndRepeatReadsBackExactly)
{
    std::mt19937 noise(3);
    std::uniform_int_distribution<int> anyColour(0, 15);
    const NumberedPicture pictures[] = {
        makePicture("blank screen", 640, 350, [](int, int) { return std::uint8_t{0}; }),
        makePicture("one white pixel", 640, 350,
                    [](int x, int y) { return static_cast<std::uint8_t>(x == 320 && y == 175 ? 15 : 0); }),
        // Runs of every length from 1 to 300 side by side, each row shifted.
        makePicture("runs of every length", 1500, 6,
                    [](int x, int y) {
                        int length = 1;
                        int start = 0;
                        while (start + length <= x + y) {
                            start += length;
                            ++length;
                        }
                        return static_cast<std::uint8_t>(length % 2 == 0 ? 15 : 9);
                    }),
        makePicture("noise", 333, 40, [&](int, int) { return static_cast<std::uint8_t>(anyColour(noise)); }),
        makePicture("vertical stripes", 640, 30, [](int x, int) { return static_cast<std::uint8_t>((x / 3) % 16); }),
        makePicture("one column", 1, 300, [](int, int y) { return static_cast<std::uint8_t>((y / 5) % 16); }),
        makePicture("two columns", 2, 3, [](int x, int y) { return static_cast<std::uint8_t>(x + 4 * y); }),
        // Rows longer than a repeat, reached across a distance with extra bits.
        makePicture("wide rows", 2101, 5, [](int x, int y) { return static_cast<std::uint8_t>(y == 2 ? x % 5 : 3); }),
        // Rows beyond deflate's reach back: only the byte before repeats.
        makePicture("rows beyond the window", 70001, 3,
                    [](int x, int y) { return static_cast<std::uint8_t>(y < 2 ? (x / 4000) % 16 : 0); }),
    };
    const ScratchDirectory directory;
    for (const NumberedPicture& picture : pictures) {
        const IndexedImage image = writtenAndReadBack(directory, picture, standardPalette);
        EXPECT_EQ(image.width, picture.width) << picture.name;
        EXPECT_EQ(image.height, picture.height) << picture.name;
        EXPECT_TRUE(image.indices == picture.colours) << picture.name;
        EXPECT_EQ(image.palette, std::vector<std::uint32_t>(standardPalette.begin(), standardPalette.end()))
            << picture.name;
    }
}

TEST(PngEncoding, RandomScreenLikePicturesReadBackExactly)
{
    std::mt19937 generator(20261222);
    std::uniform_int_distribution<int> width(1, 700);
    std::uniform_int_distribution<int> height(1, 40);
    const ScratchDirectory directory;
    for (int round = 0; round < 150; ++round) {
        const NumberedPicture picture = randomScreenLike(generator, width(generator), height(generator));
        const IndexedImage image = writtenAndReadBack(directory, picture, standardPalette);
        ASSERT_TRUE(image.indices == picture.colours) << picture.name << ", round " << round;
    }
}

// A picture of colours handed over through fillRow; with a palette, one
// that gives no packed rows, which a palette picture must.
class ColourRows final : public biorhythm::Picture {
public:
    ColourRows(int width, int height, std::vector<std::uint32_t> colours, std::optional<Palette> palette = std::nullopt)
        : width_(width), height_(height), colours_(std::move(colours)), palette_(palette)
    {
    }
    int width() const noexcept override { return width_; }
    int height() const noexcept override { return height_; }
    std::optional<Palette> palette() const noexcept override { return palette_; }
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override
    {
        std::copy_n(colours_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_, pixels.begin());
    }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> colours_;
    std::optional<Palette> palette_;
};

TEST(PngEncoding, PicturesOfColoursReadBackExactly)
{
    std::mt19937 generator(5);
    std::uniform_int_distribution<std::uint32_t> anyColour(0, 0xFFFFFF);
    const ScratchDirectory directory;
    for (const int width : {1, 3, 100, 1280, 11000}) {
        const int height = 7;
        std::vector<std::uint32_t> colours;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Grey runs (every channel alike), coloured runs, noise, and
                // a row that repeats the one above.
                if (y == 3) {
                    colours.push_back(colours[colours.size() - static_cast<std::size_t>(width)]);
                } else if (y < 2) {
                    colours.push_back(0x010101u * static_cast<std::uint32_t>((x / 50) % 256));
                } else if (y < 5) {
                    colours.push_back((x / 7) % 2 == 0 ? 0xAA5500u : 0x5555FFu);
                } else {
                    colours.push_back(anyColour(generator));
                }
            }
        }
        const std::filesystem::path path = directory.path() / "colours.png";
        writePngFile(path, ColourRows(width, height, colours));
        const ColourImage image = readColourPng(path);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_TRUE(image.colours == colours) << width << " pixels a row";
    }
}

// The stream's check is reduced only now and then: a stream of more than a
// mebibyte of the largest bytes, white, then noise, must still carry the
// right one (zlib refuses the file otherwise).
TEST(PngEncoding, StreamsOfMoreThanAMebibyteKeepTheirCheck)
{
    constexpr int width = 6000;
    constexpr int height = 70; // 70 rows of 18,001 bytes: 1.2 MiB
    std::mt19937 generator(11);
    std::uniform_int_distribution<std::uint32_t> anyColour(0, 0xFFFFFF);
    std::vector<std::uint32_t> colours;
    colours.reserve(std::size_t{width} * std::size_t{height});
    for (int index = 0; index < width * height; ++index) {
        colours.push_back(index < width * (height - 2) ? 0xFFFFFFu : anyColour(generator));
    }
    const ScratchDirectory directory;
    const std::filesystem::path path = directory.path() / "large.png";
    writePngFile(path, ColourRows(width, height, colours));
    const ColourImage image = readColourPng(path);
    EXPECT_TRUE(image.colours == colours);
}

// A screen is mostly runs and repeated rows: the file stays small. The
// limits are far above what the encoder gives, and far below a file of
// literals only.
TEST(PngEncoding, ScreensCompressToAFewKilobytes)
{
    EmulatedScreen screen;
    EXPECT_LT(encodePng(ScreenPicture(screen, 1, false)).size(), 2000u);
    screen.drawLine(1, 58, 640, 58, 13, 0xFFFF);
    screen.drawLine(1, 276, 640, 276, 13, 0xFFFF);
    EXPECT_LT(encodePng(ScreenPicture(screen, 1, false)).size(), 2200u);
}

// The chunks of a PNG in order: type and data.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunksOf(const std::vector<std::uint8_t>& file)
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::size_t size = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16)
                                 | (std::size_t{file[at + 2]} << 8) | file[at + 3];
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
        chunks.emplace_back(std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4), data),
                            std::vector<std::uint8_t>(data, data + static_cast<std::ptrdiff_t>(size)));
        at += 12 + size;
    }
    return chunks;
}

std::vector<std::string> typesOf(const std::vector<std::uint8_t>& file)
{
    std::vector<std::string> types;
    for (const auto& chunk : chunksOf(file)) {
        types.push_back(chunk.first);
    }
    return types;
}

// The screen's pixels are 35 wide to 48 high, which pHYs says as 48 pixels
// across to 35 down for a unit left unknown; a stretched screen, of square
// pixels, and any other picture say nothing of their shape.
TEST(PngEncoding, PixelShapeIsWrittenWhereItIsNotSquare)
{
    const EmulatedScreen screen;
    const std::vector<std::uint8_t> unstretched = encodePng(ScreenPicture(screen, 2, false));
    EXPECT_EQ(typesOf(unstretched), (std::vector<std::string>{"IHDR", "PLTE", "pHYs", "IDAT", "IEND"}));
    for (const auto& [type, data] : chunksOf(unstretched)) {
        if (type == "pHYs") {
            EXPECT_EQ(data, (std::vector<std::uint8_t>{0, 0, 0, 48, 0, 0, 0, 35, 0}));
        }
    }
    EXPECT_EQ(typesOf(encodePng(ScreenPicture(screen, 1, true))), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(typesOf(encodePng(ColourRows(2, 1, {1, 2}))), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

// The encoder takes a palette picture's rows only packed: one that gives
// a row no packed colours is refused, not written from fillRow.
TEST(PngEncoding, APalettePictureWithoutPackedRowsIsRefused)
{
    const ColourRows unpacked(3, 2, {1, 2, 3, 4, 5, 6}, standardPalette);
    EXPECT_THROW(encodePng(unpacked), std::invalid_argument);
    const ScratchDirectory directory;
    EXPECT_THROW(writePngFile(directory / "refused.png", unpacked), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(directory / "refused.png"));
}

template <typename Set>
class PngEncodingWith : public ::testing::Test {
};
TYPED_TEST_SUITE(PngEncodingWith, deflate::testing::InstructionSets);

// Each instruction set writes the same bytes, which read back as the
// pictures were: colour numbers packed, and colours.
TYPED_TEST(PngEncodingWith, EveryPathGivesTheSameFileThatReadsBack)
{
    std::mt19937 generator(15948);
    EmulatedScreen screen;
    screen.drawLine(0, 349, 639, 0, 12, 0xFFFF);
    screen.drawLine(0, 200, 639, 200, 10, 0xAAAA);
    screen.printText("Chart for March 15, 1987");
    const ScratchDirectory directory;
    const std::filesystem::path path = directory.path() / "picture.png";
    const auto writeWith = [&](const Picture& picture) {
        const std::vector<std::uint8_t> bytes = png::encodePngWith<TypeParam::instructions>(picture);
        EXPECT_EQ(bytes, encodePng(picture));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    for (int round = 0; round < 20; ++round) {
        const NumberedPicture numbers = randomScreenLike(generator, 1 + round * 37, 1 + round % 9);
        const std::vector<std::uint32_t> asColours(numbers.colours.begin(), numbers.colours.end());
        writeWith(ColourRows(numbers.width, numbers.height, asColours));
        EXPECT_TRUE(readColourPng(path).colours == asColours) << numbers.name;
        writeWith(ColourNumberPicture(numbers.width, numbers.height, numbers.colours, standardPalette));
        EXPECT_TRUE(readIndexedPng(path).indices == numbers.colours) << numbers.name;
    }
    for (const int scale : {1, 3}) {
        for (const bool stretched : {false, true}) {
            const ScreenPicture picture(screen, scale, stretched);
            writeWith(picture);
            const ColourImage image = readColourPng(path);
            std::vector<std::uint32_t> expected;
            std::vector<std::uint32_t> row(static_cast<std::size_t>(picture.width()));
            for (int y = 0; y < picture.height(); ++y) {
                picture.fillRow(y, row);
                for (const std::uint32_t pixel : row) {
                    expected.push_back(stretched ? pixel : screen.palette()[pixel]);
                }
            }
            EXPECT_TRUE(image.colours == expected) << scale << (stretched ? " stretched" : "");
        }
    }
}

} // namespace
} // namespace biorhythm
