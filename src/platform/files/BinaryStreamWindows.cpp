/*
 * Flushes what the stream already holds before switching its descriptor to binary mode.
 */
#include "platform/files/BinaryStream.h"

#include <fcntl.h>
#include <io.h>

namespace biorhythm {

void makeBinary(std::FILE* stream)
{
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
}

} // namespace biorhythm
