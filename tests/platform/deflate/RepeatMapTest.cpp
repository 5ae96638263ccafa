#include "platform/deflate/RepeatMap.h"

#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace biorhythm::deflate {
namespace {

template <typename Set>
class RepeatMapTest : public ::testing::Test {
};
TYPED_TEST_SUITE(RepeatMapTest, testing::InstructionSets);

// The run a byte-by-byte look finds: how many bytes from `position` equal
// the one `distance` before, up to `longest`, none reaching before `low`.
std::uint32_t repeatLooked(const std::uint8_t* row, std::size_t position, std::size_t distance, std::uint32_t longest,
                           std::ptrdiff_t low)
{
    if (static_cast<std::ptrdiff_t>(position) - static_cast<std::ptrdiff_t>(distance) < low) {
        return 0;
    }
    const std::uint8_t* const earlier = row - static_cast<std::ptrdiff_t>(distance);
    std::uint32_t run = 0;
    while (run < longest && row[position + run] == earlier[position + run]) {
        ++run;
    }
    return run;
}

// Rows of few values, so that every candidate repeats in runs short and
// long, across word boundaries, with the row before as the one above;
// after a row of zeros, as the deflater keeps one before its first row for
// the maps to read, and with the bytes the maps read past the last row.
std::vector<std::uint8_t> rowsOf(std::mt19937& generator, std::size_t rowStride, std::size_t rows)
{
    std::vector<std::uint8_t> bytes(rowStride * (rows + 1) + RepeatMap<3>::readPast);
    for (std::size_t at = rowStride; at < rowStride * (rows + 1); ++at) {
        const auto kind = generator() % 8;
        if (kind < 3) {
            bytes[at] = bytes[at - rowStride];
        } else if (kind < 5 && at >= 8) {
            bytes[at] = bytes[at - 8];
        } else if (kind < 7) {
            bytes[at] = bytes[at - 1];
        } else {
            bytes[at] = static_cast<std::uint8_t>(generator() % 3);
        }
    }
    return bytes;
}

// Every place of every row against a look byte by byte: each candidate's
// repeat up to the longest deflate takes and up to a few bytes, the places
// that start no repeat of three bytes, and whole rows, at row lengths
// about a word's bits either side; in the first row nothing reaches
// before it.
TYPED_TEST(RepeatMapTest, RunsAreThoseOfTheBytes)
{
    std::mt19937 generator(1951);
    for (const std::size_t rowStride : std::vector<std::size_t>{1, 2, 5, 9, 63, 64, 65, 127, 128, 129, 321, 700}) {
        SCOPED_TRACE("rows of " + std::to_string(rowStride));
        const std::vector<std::uint8_t> bytes = rowsOf(generator, rowStride, 6);
        const std::array<std::uint32_t, 3> distances{1, 8, static_cast<std::uint32_t>(rowStride)};
        RepeatMap<3> map(rowStride, distances);
        for (std::size_t y = 0; y < 6; ++y) {
            SCOPED_TRACE("row " + std::to_string(y));
            const std::uint8_t* const row = bytes.data() + (y + 1) * rowStride;
            const std::ptrdiff_t low = y == 0 ? 0 : -static_cast<std::ptrdiff_t>(y * rowStride);
            // As the deflater marks them: the pixel before and the cell
            // only where they fall within a row.
            const std::array<bool, 3> usable{1 < rowStride, 8 < rowStride, true};
            for (std::size_t candidate = 0; candidate < 3; ++candidate) {
                if (usable[candidate]) {
                    map.template mark<TypeParam::instructions>(candidate, row, y == 0);
                }
            }
            map.markStarts();
            std::vector<bool> starts(rowStride);
            for (std::size_t candidate = 0; candidate < 3; ++candidate) {
                if (!usable[candidate]) {
                    continue;
                }
                for (std::size_t position = 0; position < rowStride; ++position) {
                    const auto rest = static_cast<std::uint32_t>(rowStride - position);
                    for (const std::uint32_t longest :
                         {std::min<std::uint32_t>(rest, 258), std::min<std::uint32_t>(rest, 3)}) {
                        ASSERT_EQ(map.repeatAt(candidate, position, longest),
                                  repeatLooked(row, position, distances[candidate], longest, low))
                            << "candidate " << candidate << " at " << position << " up to " << longest;
                    }
                    if (repeatLooked(row, position, distances[candidate], std::min<std::uint32_t>(rest, 3), low) == 3) {
                        starts[position] = true;
                    }
                }
                bool whole = true;
                for (std::size_t position = 0; position < rowStride; ++position) {
                    whole = whole && repeatLooked(row, position, distances[candidate], 1, low) == 1;
                }
                EXPECT_EQ(map.wholeRow(candidate), whole) << "candidate " << candidate;
            }
            for (std::size_t position = 0; position < rowStride; ++position) {
                const auto next = std::find(starts.begin() + static_cast<std::ptrdiff_t>(position), starts.end(), true);
                ASSERT_EQ(map.literalsAt(position), static_cast<std::size_t>(next - starts.begin()) - position)
                    << "at " << position;
            }
        }
    }
}

// A candidate never marked never repeats, even where the bytes would.
TYPED_TEST(RepeatMapTest, ACandidateNeverMarkedNeverRepeats)
{
    const std::vector<std::uint8_t> bytes(2 * 100 + 15, 7);
    RepeatMap<3> map(100, {1, 8, 100});
    map.template mark<TypeParam::instructions>(0, bytes.data() + 100, false);
    map.markStarts();
    EXPECT_EQ(map.repeatAt(0, 0, 100), 100u);
    EXPECT_EQ(map.repeatAt(1, 0, 100), 0u);
    EXPECT_EQ(map.repeatAt(2, 50, 50), 0u);
    EXPECT_FALSE(map.wholeRow(2));
    EXPECT_EQ(map.literalsAt(98), 2u);
}

} // namespace
} // namespace biorhythm::deflate
