/*
 * Checks the scaler that turns a picture of colour numbers into 32-bit colours at any output size.
 * Most tests make a repeatable random picture, scale it through scaleWithSpareColumns and compare
 * each output pixel with the picture pixels that covered says lie beneath it. Pixels within one
 * picture pixel must be exact, others may only blend neighbours, and whole multiples must give
 * solid blocks. Padding beside the rows shows any write past their end, and scaling a single row
 * must agree with scaling the whole picture.
 */
#include "platform/screen/SharpScaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace biorhythm {
namespace {

constexpr PixelSize screen{640, 350};
// Its top byte is set while every palette colour has a zero there, so padding can't be mistaken
// for a scaled pixel.
constexpr std::uint32_t padding = 0xDEADBEEF;

// Sixteen colours whose channels all differ, so that a pixel taken from the
// wrong place shows.
constexpr std::array<std::uint32_t, 16> palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::vector<std::uint8_t> randomPicture(PixelSize size, unsigned seed)
{
    // A fixed seed gives the same picture on every run of a build, so a failure can be repeated.
    // The distribution draws int because the standard doesn't allow it an 8-bit type.
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> colour(0, 15);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    for (std::uint8_t& pixel : picture) {
        pixel = static_cast<std::uint8_t>(colour(generator));
    }
    return picture;
}

struct Scaled {
    std::vector<std::uint32_t> pixels;
    // Counted in pixels, not bytes, from the start of one row to the start of the next; it may
    // exceed the width shown.
    std::size_t pitch = 0;
    std::uint32_t at(int x, int y) const
    {
        // No bounds are checked. An x from the shown width up to the pitch reads the padding, not
        // the next row.
        return pixels[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
    }
};

Scaled scaleWithSpareColumns(const std::vector<std::uint8_t>& picture, PixelSize source, PixelSize shown)
{
    const SharpScaler scaler(source, shown);
    Scaled scaled;
    // Three columns more than are shown, so a scaler that steps by the width instead of the pitch
    // puts its rows in the wrong place, and one that writes too far hits the padding.
    scaled.pitch = static_cast<std::size_t>(shown.width) + 3;
    scaled.pixels.assign(scaled.pitch * static_cast<std::size_t>(shown.height), padding);
    scaler.scale(picture, palette, scaled.pixels.data(), scaled.pitch);
    return scaled;
}

// The picture pixels an output pixel's span covers along one side, first
// and last: the same one when the span lies wholly inside it.
std::pair<int, int> covered(int position, int shown, int source)
{
    // Working in whole numbers avoids rounding at the edges, and the 1 taken off below makes the
    // span's end exclusive. For 350 rows shown as 480, output row 1 gives 350 / 480 = 0 and 699 /
    // 480 = 1, so it straddles two rows; row 3 gives 1050 / 480 = 2 and 1399 / 480 = 2, so it lies
    // inside one.
    return {static_cast<int>(static_cast<long long>(position) * source / shown),
            static_cast<int>((static_cast<long long>(position + 1) * source - 1) / shown)};
}

std::uint32_t channel(std::uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// The rule the window is seen by: an output pixel wholly inside one picture
// pixel shows exactly its colour, any other one a mix of the picture pixels
// next to it, each channel between theirs. Picture pixels one step beyond
// the span count too, as a smooth step samples its neighbour.
TEST(SharpScaler, ShowsEveryPictureColourExactlyAndBlendsOnlyAcrossTheirEdges)
{
    // A mixture of whole multiples on both sides (1280 x 700, 640 x 350), on the width alone (640
    // x 480, 1280 x 960), sizes just off a multiple (641 x 481) and uneven ratios.
    const PixelSize sizes[] = {
        {1280, 960}, {640, 480},   {1440, 1080}, {1024, 768}, {1000, 750},
        {641, 481},  {2560, 1920}, {1280, 700},  {640, 350},  {800, 600},
    };
    const std::vector<std::uint8_t> picture = randomPicture(screen, 7);
    for (const PixelSize shown : sizes) {
        const Scaled scaled = scaleWithSpareColumns(picture, screen, shown);
        for (int y = 0; y < shown.height; ++y) {
            const auto [top, bottom] = covered(y, shown.height, screen.height);
            for (int x = 0; x < shown.width; ++x) {
                const auto [left, right] = covered(x, shown.width, screen.width);
                const std::uint32_t got = scaled.at(x, y);
                // The top byte must be zero as in the palette, which also proves that the padding
                // was overwritten here.
                ASSERT_EQ(got >> 24, 0u) << x << "," << y;
                if (top == bottom && left == right) {
                    ASSERT_EQ(got, palette[picture[static_cast<std::size_t>(top * screen.width + left)]])
                        << "at " << x << "," << y << " in " << shown.width << "x" << shown.height;
                    continue;
                }
                for (const int shift : {0, 8, 16}) {
                    // The limits start the wrong way round so that the first neighbour read sets
                    // them both.
                    std::uint32_t lowest = 255;
                    std::uint32_t highest = 0;
                    for (int row = std::max(top - 1, 0); row <= std::min(bottom + 1, screen.height - 1); ++row) {
                        // Cut off at the picture's edges. At 1000 columns, output column 1 covers
                        // picture columns 0 and 1, so columns 0 to 2 are read and the one before 0
                        // is left out.
                        for (int column = std::max(left - 1, 0); column <= std::min(right + 1, screen.width - 1);
                             ++column) {
                            const std::uint32_t value =
                                channel(palette[picture[static_cast<std::size_t>(row * screen.width + column)]], shift);
                            lowest = std::min(lowest, value);
                            highest = std::max(highest, value);
                        }
                    }
                    ASSERT_GE(channel(got, shift), lowest) << "at " << x << "," << y;
                    ASSERT_LE(channel(got, shift), highest) << "at " << x << "," << y;
                }
            }
            // Looked at in every row, since writing too far in one row would otherwise go unseen
            // when the next is drawn.
            for (std::size_t spare = static_cast<std::size_t>(shown.width); spare < scaled.pitch; ++spare) {
                ASSERT_EQ(scaled.pixels[static_cast<std::size_t>(y) * scaled.pitch + spare], padding)
                    << "row " << y << " written past its end";
            }
        }
    }
}

TEST(SharpScaler, WholeMultiplesAreSolidBlocks)
{
    const std::vector<std::uint8_t> picture = randomPicture(screen, 11);
    // The two sides have separate factors. With 2 x 3, output pixel (5, 7) must show picture pixel
    // (2, 2).
    for (const PixelSize factors : {PixelSize{1, 1}, PixelSize{2, 2}, PixelSize{2, 3}, PixelSize{3, 4}}) {
        const PixelSize shown{screen.width * factors.width, screen.height * factors.height};
        const Scaled scaled = scaleWithSpareColumns(picture, screen, shown);
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                ASSERT_EQ(
                    scaled.at(x, y),
                    palette[picture[static_cast<std::size_t>((y / factors.height) * screen.width + x / factors.width)]])
                    << x << "," << y << " at " << factors.width << "x" << factors.height;
            }
        }
    }
}

// Two rows of one colour over two of another, shrunk by half: the middle
// output row straddles the edge and must be a true mix, not either colour;
// the edge is where the picture puts it.
TEST(SharpScaler, WholeRowMultiplesRepeatEachRowAndBlendOnlyAcrossColumns)
{
    const std::vector<std::uint8_t> picture = randomPicture(screen, 13);
    // The pictures whole-row scaling shows: 4:3 widths of 1, 2 and 3 rows each.
    for (const PixelSize shown : {PixelSize{467, 350}, PixelSize{933, 700}, PixelSize{1400, 1050}}) {
        const int rowFactor = shown.height / screen.height;
        const Scaled scaled = scaleWithSpareColumns(picture, screen, shown);
        for (int y = 0; y < shown.height; ++y) {
            const int pictureRow = y / rowFactor;
            for (int x = 0; x < shown.width; ++x) {
                // Later rows of a group are held to its first: with a factor of 3, row 5 must
                // equal row 3. This also covers columns that blend, whose exact value isn't
                // checked here.
                if (y % rowFactor != 0) {
                    ASSERT_EQ(scaled.at(x, y), scaled.at(x, y - y % rowFactor))
                        << x << "," << y << " differs from the first row of its group at " << shown.width;
                }
                const auto [left, right] = covered(x, shown.width, screen.width);
                if (left == right) {
                    ASSERT_EQ(scaled.at(x, y),
                              palette[picture[static_cast<std::size_t>(pictureRow * screen.width + left)]])
                        << x << "," << y << " at " << shown.width << "x" << shown.height;
                }
            }
        }
    }
}

TEST(SharpScaler, BlendsTheRowAcrossAnEdgeWhenShrinking)
{
    // Each output row spans 4 / 3 picture rows. The first covers only white and the last only
    // black, so blending can't alter them; the middle one runs from 1.33 to 2.67 and takes equal
    // parts of both, near 0x80. The limits below leave room for how the blend is weighted.
    const PixelSize source{1, 4};
    const std::vector<std::uint8_t> picture = {15, 15, 0, 0};
    const SharpScaler scaler(source, PixelSize{1, 3});
    std::array<std::uint32_t, 3> column{};
    scaler.scale(picture, palette, column.data(), 1);
    EXPECT_EQ(column[0], 0xFFFFFFu);
    EXPECT_EQ(column[2], 0x000000u);
    EXPECT_GT(column[1] & 0xFF, 0x40u);
    EXPECT_LT(column[1] & 0xFF, 0xC0u);
    // Dividing and multiplying back gives the same value only for multiples of 0x10101, the
    // colours whose three channels are equal: 0x808080 is 0x80 times 0x10101.
    EXPECT_EQ(column[1], column[1] / 0x10101 * 0x10101) << "a grey: every channel alike";
}

TEST(SharpScaler, WritesNothingForAPictureTooShortForItsSize)
{
    // Ten pixels where 4 x 4 needs sixteen. The scaler must notice this before its first write, as
    // the target has to keep its padding throughout, even where there was enough picture to fill
    // it.
    const std::vector<std::uint8_t> picture(10, 3);
    const SharpScaler scaler(PixelSize{4, 4}, PixelSize{8, 8});
    std::vector<std::uint32_t> target(64, padding);
    scaler.scale(picture, palette, target.data(), 8);
    EXPECT_TRUE(std::ranges::all_of(target, [](std::uint32_t pixel) { return pixel == padding; }));
}

TEST(SharpScaler, OneRowAtATimeGivesTheRowsOfTheWholePicture)
{
    const std::vector<std::uint8_t> picture = randomPicture(screen, 11);
    for (const PixelSize shown :
         {PixelSize{640, 480}, PixelSize{1280, 960}, PixelSize{5120, 3840}, PixelSize{500, 300}}) {
        SCOPED_TRACE(std::to_string(shown.width) + " x " + std::to_string(shown.height));
        const Scaled whole = scaleWithSpareColumns(picture, screen, shown);
        const SharpScaler scaler(screen, shown);
        // One element more than the row needs, as a guard against writing past the end; the
        // comparison below leaves it out and it is checked by itself.
        std::vector<std::uint32_t> row(static_cast<std::size_t>(shown.width) + 1, padding);
        // Tall outputs are sampled every 37 rows to save time. The jumps also show that a row can
        // be made without the one before it.
        for (int y = 0; y < shown.height; y += (shown.height > 1000 ? 37 : 1)) {
            scaler.scaleOneRow(y, picture, palette, row.data());
            ASSERT_TRUE(std::equal(row.begin(), row.end() - 1,
                                   whole.pixels.begin()
                                       + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(whole.pitch)))
                << "row " << y;
            ASSERT_EQ(row.back(), padding) << "row " << y;
        }
    }
}

} // namespace
} // namespace biorhythm
