#include "platform/deflate/RowDeflater.h"

#include "platform/deflate/HuffmanCode.h"
#include "support/Inflating.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

namespace biorhythm::deflate {
namespace {

template <typename Set>
class RowDeflaterTest : public ::testing::Test {
};
TYPED_TEST_SUITE(RowDeflaterTest, testing::InstructionSets);

// Rows as a screen has them: runs, dotted stretches eight pixels apart,
// copies of the row above, whole or in part, and noise.
std::vector<std::uint8_t> screenLikeRows(std::mt19937& generator, std::size_t rowStride, std::size_t rows,
                                         std::size_t pixelBytes)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t y = 0; y < rows; ++y) {
        const auto kind = generator() % 5;
        for (std::size_t x = 0; x < rowStride; ++x) {
            const std::size_t at = bytes.size();
            std::uint8_t byte = static_cast<std::uint8_t>(generator());
            if (y > 0 && (kind == 0 || (kind == 1 && (x / 9) % 2 == 0))) {
                byte = bytes[at - rowStride];
            } else if (kind == 2 && x >= 8 * pixelBytes && x % 5 != 0) {
                byte = bytes[at - 8 * pixelBytes];
            } else if (kind == 3 && x >= pixelBytes && x % 40 != 0) {
                byte = bytes[at - pixelBytes];
            }
            bytes.push_back(byte);
        }
    }
    return bytes;
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes, std::size_t rowStride,
                                   std::size_t pixelBytes, std::size_t symbolsPerBlock)
{
    using Deflater = RowDeflater<fastestInstructionSet>;
    const std::size_t rows = bytes.size() / rowStride;
    const std::size_t largest = Deflater::largestOutput(rowStride, rows, symbolsPerBlock);
    std::vector<std::uint8_t> output(largest);
    Deflater deflater(rowStride, rows, pixelBytes, output.data(), symbolsPerBlock);
    for (std::size_t y = 0; y < rows; ++y) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(y * rowStride), rowStride, deflater.nextRow());
        deflater.deflateRow();
    }
    output.resize(static_cast<std::size_t>(deflater.finish() - output.data()));
    return output;
}

// Every shape of row through zlib and back, with one block and with many;
// the output stays within the bound the caller allocates by (with the eight
// bytes the writer may store past its end), and both instruction sets give
// the same bytes.
TYPED_TEST(RowDeflaterTest, RowsReadBackThroughZlib)
{
    const struct {
        const char* name;
        std::size_t rowStride;
        std::size_t rows;
        std::size_t pixelBytes;
    } cases[] = {
        {"one byte a row", 1, 40, 1},
        {"two bytes a row", 2, 30, 1},
        {"rows shorter than eight pixels", 5, 50, 1},
        {"a screen's rows", 321, 60, 1},
        {"rows of colours", 3 * 640 + 1, 20, 3},
        {"rows longer than a repeat's reach", 40'001, 3, 3},
    };
    std::mt19937 generator(1951);
    for (const auto& testCase : cases) {
        const std::vector<std::uint8_t> bytes =
            screenLikeRows(generator, testCase.rowStride, testCase.rows, testCase.pixelBytes);
        for (const std::size_t symbolsPerBlock : {std::size_t{1} << 14, std::size_t{100}}) {
            SCOPED_TRACE(std::string(testCase.name) + ", blocks of " + std::to_string(symbolsPerBlock));
            using Deflater = RowDeflater<TypeParam::instructions>;
            const std::size_t largest = Deflater::largestOutput(testCase.rowStride, testCase.rows, symbolsPerBlock);
            std::vector<std::uint8_t> output(largest);
            Deflater deflater(testCase.rowStride, testCase.rows, testCase.pixelBytes, output.data(), symbolsPerBlock);
            for (std::size_t y = 0; y < testCase.rows; ++y) {
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(y * testCase.rowStride), testCase.rowStride,
                            deflater.nextRow());
                deflater.deflateRow();
            }
            const auto size = static_cast<std::size_t>(deflater.finish() - output.data());
            ASSERT_LE(size + 8, largest);
            output.resize(size);
            EXPECT_EQ(testing::inflated(output, true), bytes);
            EXPECT_EQ(output, deflated(bytes, testCase.rowStride, testCase.pixelBytes, symbolsPerBlock));
        }
    }
}

// Codes that expect byte 0 and the longest repeat of the row above, and
// give every other symbol a code of up to 15 bits, so that noise costs
// close to the most a stream in codes chosen before may take.
PresetCodes skewedCodes(std::size_t rowStride, std::size_t pixelBytes)
{
    std::array<std::uint32_t, 288> counts{};
    std::fill_n(counts.begin(), 286, 1u);
    counts[0] = 1'000'000;
    counts[285] = 1'000'000;
    std::array<std::uint8_t, 288> lengths{};
    huffmanCodeLengths(counts, 15, lengths);
    return presetCodes(lengths, repeatDistances(rowStride, pixelBytes), std::array<std::uint32_t, 3>{1, 1, 1'000'000});
}

template <InstructionSet instructions>
std::vector<std::uint8_t> deflatedWithModel(const std::vector<std::uint8_t>& bytes, std::size_t rowStride,
                                            std::size_t pixelBytes)
{
    using Deflater = RowDeflater<instructions>;
    const std::size_t rows = bytes.size() / rowStride;
    const std::size_t largest = Deflater::largestModelledOutput(rowStride, rows);
    std::vector<std::uint8_t> output(largest);
    const PresetCodes codes = skewedCodes(rowStride, pixelBytes);
    Deflater deflater(rowStride, rows, pixelBytes, output.data(), codes);
    for (std::size_t y = 0; y < rows; ++y) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(y * rowStride), rowStride, deflater.nextRow());
        deflater.deflateRow();
    }
    const auto size = static_cast<std::size_t>(deflater.finish() - output.data());
    EXPECT_LE(size + 8, largest) << "past the bound";
    output.resize(size);
    return output;
}

// Codes chosen before from a model, each symbol coded as it comes: every
// shape of row, and noise, read back through zlib, within the bound the
// caller allocates by, and the same bytes from both instruction sets.
TYPED_TEST(RowDeflaterTest, RowsInCodesOfAModelReadBackThroughZlib)
{
    const struct {
        const char* name;
        std::size_t rowStride;
        std::size_t rows;
        std::size_t pixelBytes;
        bool noise;
    } cases[] = {
        {"one byte a row", 1, 40, 1, false},
        {"rows shorter than eight pixels", 5, 50, 1, false},
        {"a screen's rows", 321, 60, 1, false},
        {"rows of colours", 3 * 640 + 1, 20, 3, false},
        {"rows longer than a repeat's reach", 40'001, 3, 3, false},
        {"noise in short rows", 7, 20'000, 1, true},
        {"noise in long rows", 3001, 60, 1, true},
    };
    std::mt19937 generator(1952);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::uint8_t> bytes =
            screenLikeRows(generator, testCase.rowStride, testCase.rows, testCase.pixelBytes);
        if (testCase.noise) {
            for (std::uint8_t& byte : bytes) {
                byte = static_cast<std::uint8_t>(generator());
            }
        }
        const std::vector<std::uint8_t> output =
            deflatedWithModel<TypeParam::instructions>(bytes, testCase.rowStride, testCase.pixelBytes);
        EXPECT_EQ(testing::inflated(output, true), bytes);
        EXPECT_EQ(output, deflatedWithModel<fastestInstructionSet>(bytes, testCase.rowStride, testCase.pixelBytes));
    }
}

// Codes made for other distances would code each repeat as a repeat from
// somewhere else: the deflater refuses them.
TYPED_TEST(RowDeflaterTest, CodesForOtherDistancesAreRefused)
{
    std::vector<std::uint8_t> output(RowDeflater<TypeParam::instructions>::largestModelledOutput(321, 2));
    for (const PresetCodes& codes : {skewedCodes(320, 1), skewedCodes(321, 3)}) {
        EXPECT_THROW(RowDeflater<TypeParam::instructions>(321, 2, 1, output.data(), codes), std::invalid_argument);
    }
}

// Noise compresses to nothing: the bound holds there, where every byte is
// a literal.
TYPED_TEST(RowDeflaterTest, NoiseStaysWithinTheBound)
{
    std::mt19937 generator(9);
    for (const std::size_t rowStride : {std::size_t{1}, std::size_t{7}, std::size_t{3001}}) {
        const std::size_t rows = 200'000 / rowStride;
        std::vector<std::uint8_t> bytes(rowStride * rows);
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(generator());
        }
        const std::vector<std::uint8_t> output = deflated(bytes, rowStride, 3, 1000);
        EXPECT_LE(output.size() + 8, (RowDeflater<TypeParam::instructions>::largestOutput(rowStride, rows, 1000)));
        EXPECT_EQ(testing::inflated(output, true), bytes) << rowStride;
    }
}

// A row equal to the one above costs a few repeats, whatever is in it.
TYPED_TEST(RowDeflaterTest, RepeatedRowsCostAFewBytes)
{
    std::mt19937 generator(4);
    std::vector<std::uint8_t> bytes(2561);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    const std::vector<std::uint8_t> once = deflated(bytes, bytes.size(), 1, 1 << 14);
    for (int copy = 0; copy < 99; ++copy) {
        bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + 2561);
    }
    const std::vector<std::uint8_t> hundred = deflated(bytes, 2561, 1, 1 << 14);
    // Ten repeats of up to 258 bytes a row, each a dozen bits or so.
    EXPECT_LT(hundred.size(), once.size() + 99 * 20);
    EXPECT_EQ(testing::inflated(hundred, true), bytes);
}

} // namespace
} // namespace biorhythm::deflate
