#include "platform/files/BinaryStream.h"

namespace biorhythm {

void makeBinary(std::FILE* /*stream*/) {}

} // namespace biorhythm
