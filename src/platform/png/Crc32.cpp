#include "platform/png/Crc32.h"

#include <array>
#include <bit>
#include <cstring>

namespace biorhythm::png {

namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Eight bytes at a time: table k gives the check of a byte followed by k
// zero bytes. The web page works them out at its first check: stored, the
// 8 KiB would be the largest, least compressible part of its download. The
// native programs have them worked out by the compiler: at the first check
// they would cost biorhythm-shot, whose whole run is under a millisecond,
// some 20,000 instructions and two pages of fresh memory.
constexpr CrcTables computeCrcTables() noexcept
{
    CrcTables tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1; // 0x04C11DB7 reflected
        }
        tables[0][byte] = value;
    }
    for (std::size_t table = 1; table < tables.size(); ++table) {
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            const std::uint32_t before = tables[table - 1][byte];
            tables[table][byte] = tables[0][before & 0xFFu] ^ (before >> 8);
        }
    }
    return tables;
}

#if defined(__EMSCRIPTEN__)
// No constant expression, so that the tables are worked out at the first
// check: a local initialized by one is initialized at compile time, and the
// page would download the tables after all.
CrcTables computeCrcTablesAtRunTime() noexcept
{
    return computeCrcTables();
}
#endif

} // namespace

std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size)
{
    static_assert(std::endian::native == std::endian::little);
#if defined(__EMSCRIPTEN__)
    static const CrcTables crcTables = computeCrcTablesAtRunTime();
#else
    static constexpr CrcTables crcTables = computeCrcTables();
#endif
    std::uint32_t value = 0xFFFFFFFFu;
    for (; size >= 8; size -= 8, bytes += 8) {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, bytes, sizeof low);
        std::memcpy(&high, bytes + 4, sizeof high);
        low ^= value;
        value = crcTables[7][low & 0xFFu] ^ crcTables[6][(low >> 8) & 0xFFu] ^ crcTables[5][(low >> 16) & 0xFFu]
                ^ crcTables[4][low >> 24] ^ crcTables[3][high & 0xFFu] ^ crcTables[2][(high >> 8) & 0xFFu]
                ^ crcTables[1][(high >> 16) & 0xFFu] ^ crcTables[0][high >> 24];
    }
    for (; size > 0; --size) {
        value = crcTables[0][(value ^ *bytes++) & 0xFFu] ^ (value >> 8);
    }
    return value ^ 0xFFFFFFFFu;
}

} // namespace biorhythm::png
