/*
 * Turns a table of symbol counts into deflate code lengths, and those into codes ready for use,
 * all while compiling. The counts pass through codeLengthsOf to screenCodeLengths, which
 * presetCodes joins with the repeat distances of a screen's rows. The PNG encoder takes the
 * finished codes where the distances match, and otherwise makes its own from the same lengths.
 */
#include "platform/png/ScreenCode.h"

#include "platform/deflate/HuffmanCode.h"
#include "platform/deflate/RowDeflater.h"

namespace biorhythm::png {

// clang-format off
constexpr std::array<std::uint32_t, 288> screenSymbolCounts = {
    3981, 130, 170, 0, 160, 0, 0, 0, 95, 712, 274, 0, 793, 510, 1015, 50,
    115, 275, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    130, 0, 285, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    115, 0, 0, 0, 260, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    756, 0, 0, 0, 0, 0, 0, 0, 2, 132, 0, 0, 6, 0, 0, 0,
    572, 0, 0, 0, 0, 0, 0, 0, 2, 3, 136, 0, 7, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    764, 0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0, 0, 0,
    532, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 755, 0, 0,
    776, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1172, 0,
    41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 3, 0, 0, 22,
    5, 619, 500, 728, 729, 1368, 255, 289, 200, 396, 479, 335, 295, 482, 394, 339,
    343, 565, 467, 473, 740, 630, 384, 342, 267, 250, 103, 31, 26, 478, 0, 0};

// clang-format on

namespace {

// Each count one more, so that every byte, the end and every length has a
// code, as a screen unlike the five may need.
constexpr std::array<std::uint8_t, 288> codeLengthsOf(const std::array<std::uint32_t, 288>& counts)
{
    std::array<std::uint32_t, 288> everySymbol{};
    // Symbols 286 and 287 keep a count of zero, as deflate data never holds them. For the others a
    // count of 0 becomes 1, and 3981 becomes 3982.
    for (std::size_t symbol = 0; symbol < 286; ++symbol) {
        everySymbol[symbol] = counts[symbol] + 1;
    }
    std::array<std::uint8_t, 288> lengths{};
    // 15 bits: the longest code deflate has.
    deflate::huffmanCodeLengths(everySymbol, 15, lengths);
    return lengths;
}

} // namespace

constexpr std::array<std::uint8_t, 288> screenCodeLengths = codeLengthsOf(screenSymbolCounts);

// constinit makes the build fail if this cannot be worked out by the compiler, so no start-up code
// runs and no other static object can see it unmade.
constinit const deflate::PresetCodes screenPresetCodes =
    deflate::presetCodes(screenCodeLengths, deflate::repeatDistances(screenRowStride, 1), screenDistanceCounts);

} // namespace biorhythm::png
