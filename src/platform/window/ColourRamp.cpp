/*
 * Computes the 16-bit intensities of a colour map for channels of differing widths. The widest
 * channel sets the number of entries, and narrower ones repeat steps.
 */
#include "platform/window/ColourRamp.h"

#include <algorithm>

namespace biorhythm {

namespace {

constexpr long fullIntensity = 65535;

void fillChannel(RampChannel& channel, int bits, int entries)
{
    const long largest = (1L << bits) - 1;
    for (int entry = 0; entry < static_cast<int>(channel.size()); ++entry) {
        // Entries past the last used one repeat full intensity.
        const int used = std::min(entry, entries - 1);
        // With 5 bits and 64 entries, entry 3 gives 31 * 3 / 63 = 1, then 65535 / 31 = 2114.
        const long value = entries > 1 ? largest * used / (entries - 1) : 0;
        channel[static_cast<std::size_t>(entry)] =
            static_cast<std::uint16_t>(largest > 0 ? value * fullIntensity / largest : 0);
    }
}

} // namespace

int colourMapEntries(ChannelBits bits)
{
    const int widest = std::clamp(std::max({bits.red, bits.green, bits.blue}), 1, 8);
    return 1 << widest;
}

ColourRamp directColourRamp(ChannelBits bits)
{
    const int entries = colourMapEntries(bits);
    ColourRamp ramp;
    fillChannel(ramp.red, std::clamp(bits.red, 1, 8), entries);
    fillChannel(ramp.green, std::clamp(bits.green, 1, 8), entries);
    fillChannel(ramp.blue, std::clamp(bits.blue, 1, 8), entries);
    return ramp;
}

} // namespace biorhythm
