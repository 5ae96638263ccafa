/*
 * Checks colour ramps by simulating the display that loads them. colourMapOf spreads the ramp's
 * entries over a channel's values, and expectEveryValueShowsAsItself then requires each value to
 * show at its own share of full intensity. The parameterised test does this for red, green and
 * blue at several depths.
 */
#include "platform/window/ColourRamp.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace biorhythm {
namespace {

// The colour map a DirectColor display ends up with when entry i of the
// ramp goes, one after the other, to the channel value (largest * i) /
// (entries - 1): what each channel value shows as.
std::map<long, long> colourMapOf(const RampChannel& channel, int bits, int entries)
{
    const long largest = (1L << bits) - 1;
    std::map<long, long> shown;
    for (int entry = 0; entry < entries; ++entry) {
        // Several entries can fall on one value, and the last one written wins. With 5 bits and 64
        // entries, entries 0, 1 and 2 all give value 0, so entry 2 must be black too.
        shown[largest * entry / (entries - 1)] = channel[static_cast<std::size_t>(entry)];
    }
    return shown;
}

void expectEveryValueShowsAsItself(const RampChannel& channel, int bits, int entries, const std::string& name)
{
    const long largest = (1L << bits) - 1;
    const std::map<long, long> shown = colourMapOf(channel, bits, entries);
    ASSERT_EQ(static_cast<long>(shown.size()), largest + 1) << name << ": some value gets no entry";
    for (const auto& [value, intensity] : shown) {
        // The division truncates: value 16 of 31 must show as 33824.
        EXPECT_EQ(intensity, value * 65535 / largest) << name << " value " << value;
    }
}

struct RampCase {
    const char* description;
    ChannelBits bits;
    int entries;
};

void PrintTo(const RampCase& rampCase, std::ostream* stream)
{
    *stream << rampCase.description;
}

class DirectColourRamp : public testing::TestWithParam<RampCase> {};

TEST_P(DirectColourRamp, ShowsBlackAsBlackAndEveryValueAsItself)
{
    const RampCase& rampCase = GetParam();
    // The widest channel sets the size: 5, 6, 5 bits need 2 to the 6th, or 64 entries.
    EXPECT_EQ(colourMapEntries(rampCase.bits), rampCase.entries);
    const ColourRamp ramp = directColourRamp(rampCase.bits);
    expectEveryValueShowsAsItself(ramp.red, rampCase.bits.red, rampCase.entries, "red");
    expectEveryValueShowsAsItself(ramp.green, rampCase.bits.green, rampCase.entries, "green");
    expectEveryValueShowsAsItself(ramp.blue, rampCase.bits.blue, rampCase.entries, "blue");
}

INSTANTIATE_TEST_SUITE_P(Depths, DirectColourRamp,
                         testing::Values(RampCase{"16 bits, green wider", {5, 6, 5}, 64},
                                         RampCase{"15 bits", {5, 5, 5}, 32}, RampCase{"24 bits", {8, 8, 8}, 256},
                                         RampCase{"8 bits, blue narrower", {3, 3, 2}, 8}),
                         [](const testing::TestParamInfo<RampCase>& caseInfo) {
                             // GoogleTest allows no blanks or commas in these names, so the index
                             // stands in for the description.
                             return "Case" + std::to_string(caseInfo.index);
                         });

} // namespace
} // namespace biorhythm
