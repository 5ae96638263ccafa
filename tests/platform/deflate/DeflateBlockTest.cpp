#include "platform/deflate/DeflateBlock.h"

#include "support/Inflating.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace biorhythm::deflate {
namespace {

// What a block's symbols stand for, built beside them.
struct Stream {
    std::array<std::uint32_t, 3> distances;
    DeflateBlock block{distances, 1 << 17};
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> output = std::vector<std::uint8_t>(1 << 18);
    BitWriter writer{output.data()};

    explicit Stream(std::array<std::uint32_t, 3> chosen) : distances(chosen) {}

    void literal(std::uint8_t byte)
    {
        block.literal(byte);
        bytes.push_back(byte);
    }
    void repeat(std::uint32_t length, std::size_t place)
    {
        block.repeat(length, place);
        for (std::uint32_t index = 0; index < length; ++index) {
            bytes.push_back(bytes[bytes.size() - distances[place]]);
        }
    }
    std::vector<std::uint8_t> written() { return std::vector<std::uint8_t>(output.data(), writer.finish()); }
};

// The kind of block, from the first byte of the stream: RFC 1951 section
// 3.2.3's BFINAL and BTYPE.
int blockType(const std::vector<std::uint8_t>& stream)
{
    return (stream.at(0) >> 1) & 3;
}

// Every literal once and a repeat from each distance (fixed codes win: a
// header of codes of its own would cost more), and then every length and
// many skewed symbols (codes of its own win); zlib reads back what they
// stand for.
TEST(DeflateBlock, BlocksReadBackThroughZlib)
{
    const struct {
        const char* name;
        std::array<std::uint32_t, 3> distances;
        int skewedSymbols;
        int expectedType; // 1 fixed codes, 2 codes of its own
    } cases[] = {
        {"each literal once", {1, 4, 200}, 0, 1},
        {"many skewed symbols", {1, 4, 32768}, 40'000, 2},
    };
    for (const auto& testCase : cases) {
        Stream stream(testCase.distances);
        std::mt19937 generator(3);
        for (int literal = 0; literal < 256; ++literal) {
            stream.literal(static_cast<std::uint8_t>(literal));
        }
        stream.repeat(3, 0);
        stream.repeat(4, 1);
        if (testCase.skewedSymbols == 0) {
            stream.repeat(5, 2);
        } else {
            for (std::uint32_t length = shortestRepeat; length <= longestRepeat; ++length) {
                stream.repeat(length, length % 2);
            }
            while (stream.bytes.size() < testCase.distances[2]) {
                stream.literal(static_cast<std::uint8_t>(generator() % 4));
            }
        }
        for (int symbol = 0; symbol < testCase.skewedSymbols; ++symbol) {
            if (symbol % 3 == 0) {
                stream.repeat(3 + static_cast<std::uint32_t>(generator() % 20), generator() % 3);
            } else {
                stream.literal(static_cast<std::uint8_t>(generator() % 4));
            }
        }
        stream.block.write(stream.writer, true);
        const std::vector<std::uint8_t> compressed = stream.written();
        EXPECT_EQ(blockType(compressed), testCase.expectedType) << testCase.name;
        EXPECT_EQ(testing::inflated(compressed, true), stream.bytes) << testCase.name;
    }
}

// Several blocks one after another, the last one marked, each starting
// afresh; repeats reach back across a block's end; and a block of one
// symbol, or of repeats only, still has codes an inflater takes.
TEST(DeflateBlock, BlocksFollowOneAnother)
{
    Stream stream({1, 2, 300});
    std::mt19937 generator(8);
    for (int block = 0; block < 6; ++block) {
        if (block == 2) {
            stream.literal(9); // one symbol and the end
        } else if (block == 3) {
            for (int index = 0; index < 50; ++index) {
                stream.repeat(258, 0); // repeats of one distance only
            }
        } else {
            for (int symbol = 0; symbol < 1000 * block + 5; ++symbol) {
                if (stream.bytes.size() >= 300 && symbol % 4 == 0) {
                    stream.repeat(3 + static_cast<std::uint32_t>(generator() % 256), 2);
                } else {
                    stream.literal(static_cast<std::uint8_t>(generator() % 200));
                }
            }
        }
        stream.block.write(stream.writer, block == 5);
        EXPECT_EQ(stream.block.size(), 0u);
    }
    EXPECT_EQ(testing::inflated(stream.written(), true), stream.bytes);
}

} // namespace
} // namespace biorhythm::deflate
