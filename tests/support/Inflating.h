#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace biorhythm::deflate::testing {

// zlib's inflate of a raw deflate stream (no zlib header when `raw`), which
// must end exactly at the end of the bytes; throws when it does not.
inline std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream, bool raw)
{
    z_stream inflater{};
    if (inflateInit2(&inflater, raw ? -15 : 15) != Z_OK) {
        throw std::runtime_error("inflateInit2 failed");
    }
    std::vector<std::uint8_t> output;
    std::vector<std::uint8_t> input = stream;
    inflater.next_in = input.data();
    inflater.avail_in = static_cast<uInt>(input.size());
    int status = Z_OK;
    while (status == Z_OK) {
        std::uint8_t chunk[65536];
        inflater.next_out = chunk;
        inflater.avail_out = sizeof chunk;
        status = inflate(&inflater, Z_NO_FLUSH);
        output.insert(output.end(), chunk, chunk + (sizeof chunk - inflater.avail_out));
    }
    const uInt left = inflater.avail_in;
    const std::string message = inflater.msg != nullptr ? inflater.msg : "";
    inflateEnd(&inflater);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("inflate failed: " + message);
    }
    if (left != 0) {
        throw std::runtime_error(std::to_string(left) + " bytes after the stream's end");
    }
    return output;
}

} // namespace biorhythm::deflate::testing
