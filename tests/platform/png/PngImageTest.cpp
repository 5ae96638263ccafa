/*
 * Checks the PNG writers against the readers: a picture is written into a scratch directory, read
 * back, and compared by size, colour numbers and palette. Hand-made byte sequences and damaged
 * copies of a good file give the indexed reader other bit depths and broken input. The remaining
 * tests cover failure and replacement: bad arguments, targets that cannot be opened, full devices,
 * and an earlier file that must survive a failed write. The full-disk checks skip themselves where
 * the system has no /dev/full or does not allow a tmpfs to be mounted.
 */
#include "platform/png/PngImage.h"
#include "support/PngReading.h"
#include "support/PngWriting.h"

#include "platform/screen/EmulatedScreen.h"
#include "platform/screen/Palette.h"
#include "platform/screen/ScreenPicture.h"
#include "support/FileContents.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace biorhythm {
namespace {

// Sixteen different colours, none of them a standard one, so a palette read
// back in the wrong order or from the wrong place shows.
std::array<std::uint32_t, 16> unusualPalette()
{
    std::array<std::uint32_t, 16> palette{};
    for (std::size_t index = 0; index < palette.size(); ++index) {
        // Distinct indices give distinct products, and XOR with a constant keeps them distinct:
        // index 0 gives 0x123456, index 1 gives 0x192979. The largest product, 15 * 0x0B1D2F =
        // 0xA6B5C1, still fits in 24 bits, so the mask cannot make two entries collide.
        palette[index] = (0x123456u ^ static_cast<std::uint32_t>(index * 0x0B1D2Fu)) & 0xFFFFFFu;
    }
    return palette;
}

// Every colour number appears, neighbours differ, and rows do not repeat.
std::vector<std::uint8_t> testPattern(int width, int height)
{
    std::vector<std::uint8_t> colours;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are stored row by row, so (x, y) is element y * width + x. For x = 2, y = 1
            // the colour is (14 + 3 + 2) % 16 = 3; the remainder keeps it inside a sixteen-colour
            // palette.
            colours.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + x * y) % 16));
        }
    }
    return colours;
}

// A file that cannot be opened reads as an empty vector, not as an error. Stream buffer iterators
// take the bytes unformatted, so whitespace comes through unchanged.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Opening for output empties an existing file first, so a short case keeps no tail of a longer
    // one. The stream closes when the function returns, which puts the bytes in the file before a
    // reader opens it.
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PngImageTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test. Checks that list the directory's names count
    // on it starting out empty.
    const ScratchDirectory directory_;
};

TEST_F(PngImageTest, ImagesReadBackAsWritten)
{
    // Odd widths leave half a byte over at the end of each row.
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1}, {5, 3}, {16, 2}, {7, 9}, {1, 12}};
    const std::array<std::uint32_t, 16> palette = unusualPalette();
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::vector<std::uint8_t> colours = testPattern(size.width, size.height);
        // The path is the same on each pass, so from the second size on this also replaces an
        // existing image.
        const std::filesystem::path path = directory_ / "image.png";
        writeIndexedPng(path, size.width, size.height, colours, palette);

        const IndexedImage image = readIndexedPng(path);
        EXPECT_EQ(image.width, size.width);
        EXPECT_EQ(image.height, size.height);
        EXPECT_EQ(image.indices, colours);
        // All sixteen entries must come back, even for the 1 x 1 image, which uses only colour 0.
        EXPECT_EQ(image.palette, std::vector<std::uint32_t>(palette.begin(), palette.end()));
    }
}

TEST_F(PngImageTest, ScreenReadsBackWithItsPixelsAndPalette)
{
    EmulatedScreen screen;
    screen.setBackgroundColour(1);
    screen.setTextColour(14);
    screen.printText("Chart for March 15");
    screen.drawLine(0, 349, 639, 0, 12, 0xFFFF);
    screen.drawLine(10, 200, 630, 200, 10, 0xF0F0);
    screen.drawBox(100, 100, 300, 150);
    const std::vector<std::uint8_t> drawn = screen.colourNumbers();
    // Without this check a screen that ignored the drawing calls would still compare equal to its
    // own blank picture.
    ASSERT_TRUE(std::ranges::any_of(drawn, [](std::uint8_t colour) { return colour == 12; }));

    const std::filesystem::path path = directory_ / "screen.png";
    writeScreenPng(path, screen);

    const IndexedImage image = readIndexedPng(path);
    EXPECT_EQ(image.width, EmulatedScreen::width);
    EXPECT_EQ(image.height, EmulatedScreen::height);
    EXPECT_TRUE(std::ranges::equal(image.indices, drawn));
    const std::array<std::uint32_t, 16> palette = screen.palette();
    EXPECT_EQ(image.palette, std::vector<std::uint32_t>(palette.begin(), palette.end()));
    // The background colour changes the shade of palette entry 0, not the pixels, which keep the
    // number 0.
    EXPECT_EQ(image.palette[0], egaRegisterColour(1));
}

// A picture of colours that differ in every channel from pixel to pixel.
class ColourGradient final : public Picture {
public:
    int width() const noexcept override { return 5; }
    int height() const noexcept override { return 3; }
    // Having no palette makes this a picture of direct colours, so the file written from it is one
    // that readIndexedPng refuses.
    std::optional<Palette> palette() const noexcept override { return std::nullopt; }
    void fillRow(int y, std::span<std::uint32_t> pixels) const noexcept override
    {
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            pixels[x] = colourAt(static_cast<int>(x), y);
        }
    }
    // Static, so that the test can work out the expected colour of a pixel without going through
    // fillRow.
    static std::uint32_t colourAt(int x, int y)
    {
        // Over 5 x 3 pixels red reaches at most 203, green 181, and blue goes no lower than 119,
        // so no channel spills into another. Pixel (2, 1) has 103, 91 and 221, which makes
        // 0x675BDD.
        return (static_cast<std::uint32_t>(x * 50 + 3) << 16) | (static_cast<std::uint32_t>(y * 90 + 1) << 8)
               | static_cast<std::uint32_t>(255 - x * y * 17);
    }
};

TEST_F(PngImageTest, PicturesOfColoursReadBackAsWritten)
{
    const std::filesystem::path path = directory_ / "colours.png";
    writePngFile(path, ColourGradient{});
    const ColourImage image = readColourPng(path);
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(image.colours[static_cast<std::size_t>(y * 5 + x)], ColourGradient::colourAt(x, y))
                << x << ", " << y;
        }
    }
    // Not a palette picture, so not for the indexed reader.
    EXPECT_THROW(readIndexedPng(path), std::runtime_error);

    // A palette picture reads as the colours of its indices.
    const std::array<std::uint32_t, 16> palette = unusualPalette();
    const std::vector<std::uint8_t> numbers = testPattern(7, 4);
    writeIndexedPng(path, 7, 4, numbers, palette);
    const ColourImage fromPalette = readColourPng(path);
    // Fatal on purpose: the loop below indexes both vectors by the same position.
    ASSERT_EQ(fromPalette.colours.size(), numbers.size());
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        EXPECT_EQ(fromPalette.colours[index], palette[numbers[index]]) << index;
    }
}

TEST_F(PngImageTest, AnOpenStreamGetsTheBytesAFileGets)
{
    EmulatedScreen screen;
    screen.drawLine(0, 0, 639, 349, 12, 0xFFFF);
    writeScreenPng(directory_ / "file.png", screen);
    std::FILE* stream = std::fopen((directory_ / "stream.png").c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    // The scale and flag arguments must describe the same picture that writeScreenPng makes, since
    // the two files are compared byte for byte.
    writePng(stream, ScreenPicture(screen, 1, false), "the stream");
    // Closing flushes what stdio still holds; the file could otherwise be short when it is read
    // back.
    std::fclose(stream);
    EXPECT_EQ(fileBytes(directory_ / "stream.png"), fileBytes(directory_ / "file.png"));

    // On Linux /dev/full opens normally, but a write to it fails for lack of space.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    try {
        // Output can wait in the stdio buffer, so the error has to surface before writePng
        // returns, not at the later fclose. The name passed in must appear in the message, as a
        // bare stream has no path to report.
        writePng(full, ScreenPicture(screen, 1, false), "standard output");
        ADD_FAILURE() << "a full device took the picture";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("standard output"), std::string::npos) << error.what();
    }
    // The stream stays the caller's even after a throw, so it is closed here.
    std::fclose(full);
}

TEST_F(PngImageTest, SameImageGivesTheSameFile)
{
    // At four bits a pixel, 33 pixels take 16.5 bytes, so the unused half byte of each row has to
    // be the same in both files too.
    const std::vector<std::uint8_t> colours = testPattern(33, 17);
    writeIndexedPng(directory_ / "first.png", 33, 17, colours, standardPalette);
    writeIndexedPng(directory_ / "second.png", 33, 17, colours, standardPalette);
    EXPECT_EQ(fileBytes(directory_ / "first.png"), fileBytes(directory_ / "second.png"));
}

TEST_F(PngImageTest, PaletteImagesOfOtherDepthsUnpackToOneBytePerPixel)
{
    // 5 x 2 pixels at two bits each, with a palette of four colours.
    const std::vector<std::uint8_t> twoBitImage{
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x02, 0x03, 0x00, 0x00, 0x00, 0xED, 0x04, 0xFE,
        0xCE, 0x00, 0x00, 0x00, 0x0C, 0x50, 0x4C, 0x54, 0x45, 0x10, 0x20, 0x30, 0xFF, 0x00, 0x00, 0x00,
        0xFF, 0x00, 0x12, 0x34, 0x56, 0x72, 0x35, 0x6C, 0x6A, 0x00, 0x00, 0x00, 0x0E, 0x49, 0x44, 0x41,
        0x54, 0x78, 0xDA, 0x63, 0x90, 0x76, 0x60, 0xF8, 0xE4, 0x00, 0x00, 0x03, 0xB1, 0x01, 0x8E, 0xFA,
        0x1D, 0xC8, 0x71, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
    };
    const std::filesystem::path path = directory_ / "two-bit.png";
    writeBytes(path, twoBitImage);

    const IndexedImage image = readIndexedPng(path);
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 2);
    // Five two-bit pixels take 10 bits, so each row fills two bytes with six bits to spare. The
    // reader must drop those bits and start the second row, 3, 3, 0, 2, 1, on a new byte.
    EXPECT_EQ(image.indices, (std::vector<std::uint8_t>{0, 1, 2, 3, 1, 3, 3, 0, 2, 1}));
    // The palette keeps the four entries of the file and is not padded to sixteen.
    EXPECT_EQ(image.palette, (std::vector<std::uint32_t>{0x102030, 0xFF0000, 0x00FF00, 0x123456}));
}

TEST_F(PngImageTest, ImpossibleImagesAreRefusedBeforeAnyFileIsMade)
{
    const std::filesystem::path path = directory_ / "refused.png";
    std::vector<std::uint8_t> outOfRange = testPattern(4, 4);
    // Element 9 is pixel (1, 2) of the 4 x 4 image, and 16 is the first number past the end of the
    // palette.
    outOfRange[9] = 16;
    EXPECT_THROW(writeIndexedPng(path, 4, 4, outOfRange, standardPalette), std::invalid_argument);
    // Twelve colours are given for sixteen pixels.
    EXPECT_THROW(writeIndexedPng(path, 4, 4, testPattern(4, 3), standardPalette), std::invalid_argument);
    // No colours is the right count for a width of zero, so only the size itself can be the reason
    // for refusal.
    EXPECT_THROW(writeIndexedPng(path, 0, 4, {}, standardPalette), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PngImageTest, UnwritablePlacesThrow)
{
    const std::vector<std::uint8_t> colours = testPattern(8, 8);
    // The parent directory does not exist, and the writer is expected to fail, not to create it.
    EXPECT_THROW(writeIndexedPng(directory_ / "missing" / "image.png", 8, 8, colours, standardPalette),
                 std::runtime_error);
    // Here the target is itself a directory.
    EXPECT_THROW(writeIndexedPng(directory_.path(), 8, 8, colours, standardPalette), std::runtime_error);
}

TEST_F(PngImageTest, AFullDiskThrows)
{
    const std::filesystem::path full = "/dev/full";
    if (!std::filesystem::exists(full)) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    EXPECT_THROW(writeScreenPng(full, EmulatedScreen{}), std::runtime_error);
}

// A tmpfs of a few pages of its own, so that a full disk can be made on
// purpose; mounting one needs root.
class SmallFileSystem {
public:
    SmallFileSystem()
    {
        // Mounts over the scratch directory, so paths made from it afterwards lie on the small
        // disk. Failure does not throw: the test asks mounted() and skips.
        mounted_ = ::mount("tmpfs", directory_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
        // errno is saved at once, before another call can change it.
        mountError_ = mounted_ ? 0 : errno;
    }
    ~SmallFileSystem()
    {
        // This body runs before directory_ is destroyed, so the mount is detached first.
        // MNT_DETACH lets that succeed even while something on it is still open.
        if (mounted_) {
            ::umount2(directory_.path().c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same directory a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    // Tells something useful only when mounted() is false; after a successful mount the saved
    // number is 0.
    std::string mountError() const { return std::strerror(mountError_); }
    std::filesystem::path operator/(const std::string& name) const { return directory_ / name; }
    const std::filesystem::path& path() const { return directory_.path(); }

    // Takes up every free block.
    void fill() const
    {
        std::FILE* filler = std::fopen((directory_ / "filler").c_str(), "wb");
        // A failed ASSERT leaves only this function, not the test that called it, and it needs a
        // function returning void.
        ASSERT_NE(filler, nullptr);
        const std::vector<char> block(4096, 'x');
        // fwrite alone may only fill the stdio buffer, so each block is flushed to meet the full
        // disk here. At most 64 blocks of 4096 bytes fit in 256k, which bounds the loop. The file
        // stays behind to keep the space taken.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

private:
    const ScratchDirectory directory_;
    bool mounted_ = false;
    int mountError_ = 0;
};

TEST(PngImageOnAFullDisk, KeepsTheEarlierFileWholeAndLeavesNoPartOfTheNewOne)
{
    const SmallFileSystem disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small tmpfs could not be mounted (this needs root): " << disk.mountError();
    }
    const std::filesystem::path path = disk / "chart.png";
    writeIndexedPng(path, 16, 16, testPattern(16, 16), standardPalette);
    // Taken before the disk is filled, to compare with after the failed write.
    const std::vector<std::uint8_t> earlier = fileBytes(path);
    disk.fill();

    // Far larger than the room the disk has left, even were the old file gone.
    const std::vector<std::uint8_t> large = testPattern(640, 350);
    try {
        writeIndexedPng(path, 640, 350, large, standardPalette);
        ADD_FAILURE() << "writing onto a full disk did not throw";
    } catch (const std::runtime_error& error) {
        // The message must give both the system's reason and the path the caller asked for.
        EXPECT_NE(std::string(error.what()).find("No space left"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(fileBytes(path), earlier);
    // An exact list of names, so a temporary file left behind by the failed write would show up.
    EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"chart.png", "filler"}));

    // With room again the new picture replaces the old one, and only it is left.
    std::filesystem::remove(disk / "filler");
    writeIndexedPng(path, 640, 350, large, standardPalette);
    EXPECT_EQ(readIndexedPng(path).indices, large);
    EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"chart.png"}));
}

// The new file takes the place of the old one, not its permissions or links.
TEST_F(PngImageTest, ReplacingAFileKeepsItsPermissionsAndTheLinkToIt)
{
    namespace fs = std::filesystem;
    const fs::path real = directory_ / "real.png";
    const fs::path link = directory_ / "link.png";
    writeIndexedPng(real, 4, 4, testPattern(4, 4), standardPalette);
    // Under the common umask 022 a new file gets mode 0644, so finding 0640 afterwards shows that
    // the mode was carried over.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative target is looked up from the link's own directory, not from the working
    // directory.
    fs::create_symlink("real.png", link);

    const std::vector<std::uint8_t> colours = testPattern(9, 5);
    writeIndexedPng(link, 9, 5, colours, standardPalette);
    // is_symlink looks at the link itself, while status below follows links. Together they show
    // that the target changed and the link did not.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readIndexedPng(real).indices, colours);
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(directory_.path()), (std::set<std::string>{"link.png", "real.png"}));
}

TEST_F(PngImageTest, FilesThatAreNotPalettePngsThrow)
{
    // One red pixel in true colour: a good PNG, but not an indexed one.
    const std::vector<std::uint8_t> trueColourImage{
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
        0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xF7,
        0x03, 0x41, 0x43, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
    };
    EmulatedScreen screen;
    screen.drawLine(0, 0, 639, 349, 15, 0xFFFF);
    writeScreenPng(directory_ / "whole.png", screen);
    const std::vector<std::uint8_t> whole = fileBytes(directory_ / "whole.png");
    // The cuts below need at least 20 bytes to take from.
    ASSERT_GT(whole.size(), 100u);
    // Damage inside the image data, where the reader is past the header.
    std::vector<std::uint8_t> corrupted = whole;
    // XOR with 0xFF flips all eight bits, so the byte is certain to change whatever it was.
    corrupted[corrupted.size() / 2] ^= 0xFF;

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G', '\n'}},
        {"true colour", trueColourImage},
        {"cut in the header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 20)},
        {"cut in the image data",
         std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))},
        {"corrupted image data", corrupted},
    };
    // The 20-byte cut ends inside the PNG header chunk: 8 bytes of signature, 4 of length, 4 of
    // type and 4 of width, with the height gone. Each case overwrites the same file.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::filesystem::path path = directory_ / "damaged.png";
        writeBytes(path, entry.bytes);
        EXPECT_THROW(readIndexedPng(path), std::runtime_error);
    }
    // A file that is not there gives the same exception type as a damaged one.
    EXPECT_THROW(readIndexedPng(directory_ / "absent.png"), std::runtime_error);
}

} // namespace
} // namespace biorhythm
