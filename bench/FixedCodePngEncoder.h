#pragma once

#include "platform/screen/Picture.h"

#include <cstdint>
#include <vector>

namespace biorhythm::bench {

// The PNG encoder of fixed Huffman codes only, for the benchmark to compare.
std::vector<std::uint8_t> encodePngFixedCodes(const Picture& picture);

} // namespace biorhythm::bench
