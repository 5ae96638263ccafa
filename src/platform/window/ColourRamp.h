#pragma once

#include <array>
#include <cstdint>

namespace biorhythm {

// Bits a channel of the window's pixels has.
struct ChannelBits {
    int red = 8;
    int green = 8;
    int blue = 8;
};

// One channel's gamma ramp: the intensity, from 0 to 65535, of each of 256
// colour map entries.
using RampChannel = std::array<std::uint16_t, 256>;

struct ColourRamp {
    RampChannel red{};
    RampChannel green{};
    RampChannel blue{};
};

// The ramp that makes a DirectColor display show each pixel value as the
// colour it stands for, black as black. SDL fills such a display's colour map
// from a ramp of as many entries as the widest channel has values, entry i
// going to the channel value (largest * i) / (entries - 1) of each channel;
// a narrower channel so gets several entries for one value, and the last
// one written wins. Here every entry holds the intensity of exactly the
// value it goes to, so whichever wins, each value shows as itself.
ColourRamp directColourRamp(ChannelBits bits);

// How many colour map entries SDL fills for those channels.
int colourMapEntries(ChannelBits bits);

} // namespace biorhythm
