// The encoder as it was before its blocks had codes of their own, kept to
// compare with: fixed codes only, repeats of the pixel before and of the row
// above.
#include "FixedCodePngEncoder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace biorhythm::bench {

namespace {

constexpr std::size_t paletteSize = 16;
constexpr std::uint8_t paletteColourType = 3;
constexpr std::uint8_t rgbColourType = 2;
constexpr int shortestMatch = 3;
constexpr int longestMatch = 258;
constexpr std::size_t longestDistance = 32768;

// A code of deflate's fixed Huffman table or a length with its extra bits,
// ready to go into the stream as it is: bits in the order they are sent.
struct Code {
    std::uint32_t bits = 0;
    std::uint32_t length = 0;
};

constexpr std::uint32_t reversed(std::uint32_t code, std::uint32_t length)
{
    std::uint32_t result = 0;
    for (std::uint32_t bit = 0; bit < length; ++bit) {
        result = (result << 1) | ((code >> bit) & 1u);
    }
    return result;
}

// The fixed literal/length code of symbol 0 to 287.
constexpr Code symbolCode(std::uint32_t symbol)
{
    if (symbol < 144) {
        return {reversed(0x30 + symbol, 8), 8};
    }
    if (symbol < 256) {
        return {reversed(0x190 + symbol - 144, 9), 9};
    }
    if (symbol < 280) {
        return {reversed(symbol - 256, 7), 7};
    }
    return {reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<std::uint16_t, 29> lengthBases = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> lengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> distanceBases = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> distanceExtraBits = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr std::array<Code, 256> literalCodes = [] {
    std::array<Code, 256> table{};
    for (std::uint32_t literal = 0; literal < table.size(); ++literal) {
        table[literal] = symbolCode(literal);
    }
    return table;
}();

// Index: the match length, 3 to 258. Each slot covers the lengths from its
// base to the next base, less one; 258 has a slot of its own.
constexpr std::array<Code, longestMatch + 1> lengthCodes = [] {
    std::array<Code, longestMatch + 1> table{};
    std::size_t slot = 0;
    for (std::uint32_t length = shortestMatch; length <= longestMatch; ++length) {
        while (slot + 1 < lengthBases.size() && lengthBases[slot + 1] <= length) {
            ++slot;
        }
        const Code code = symbolCode(257 + static_cast<std::uint32_t>(slot));
        table[length] = {code.bits | ((length - lengthBases[slot]) << code.length),
                         code.length + lengthExtraBits[slot]};
    }
    return table;
}();

// Distance codes are five bits of the slot number, then its extra bits.
Code distanceCode(std::uint32_t distance)
{
    std::size_t slot = distanceBases.size() - 1;
    while (distanceBases[slot] > distance) {
        --slot;
    }
    return {reversed(static_cast<std::uint32_t>(slot), 5) | ((distance - distanceBases[slot]) << 5),
            5u + distanceExtraBits[slot]};
}

// Writes bits from the lowest up, as deflate sends them.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* output) : output_(output) {}

    // Stores eight bytes every time and keeps the whole ones among them: no
    // branch to guess wrong, at the price of up to eight bytes written past
    // the end, which the next put or finish writes again.
    void put(Code code)
    {
        static_assert(std::endian::native == std::endian::little); // the first bits first
        pending_ |= std::uint64_t{code.bits} << pendingCount_;
        pendingCount_ += code.length;
        std::memcpy(output_, &pending_, sizeof pending_);
        const std::uint32_t wholeBytes = pendingCount_ / 8;
        output_ += wholeBytes;
        pending_ >>= 8 * wholeBytes;
        pendingCount_ -= 8 * wholeBytes;
    }

    // Pads the last byte with zero bits; the end of the written bytes. Put
    // leaves fewer than eight bits pending, so at most one byte is left.
    std::uint8_t* finish()
    {
        if (pendingCount_ > 0) {
            *output_++ = static_cast<std::uint8_t>(pending_);
            pending_ = 0;
            pendingCount_ = 0;
        }
        return output_;
    }

private:
    std::uint8_t* output_;
    std::uint64_t pending_ = 0;
    std::uint32_t pendingCount_ = 0;
};

#if defined(__SSE2__)
// Bit k set where the sixteen bytes from `ahead` and from `behind` agree at k.
std::uint32_t equalBytes16(const std::uint8_t* ahead, const std::uint8_t* behind)
{
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ahead));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(behind));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, second)));
}
#endif

// How many bytes from `here` on repeat those `distance` bytes before, up to
// `longest`. A repeat may overlap what it repeats, as in deflate.
int matchLength(const std::uint8_t* here, std::size_t distance, int longest)
{
    const std::uint8_t* earlier = here - distance;
    int length = 0;
#if defined(__SSE2__)
    while (length + 16 <= longest) {
        const std::uint32_t differing = ~equalBytes16(here + length, earlier + length) & 0xFFFFu;
        if (differing != 0) {
            return length + std::countr_zero(differing);
        }
        length += 16;
    }
#endif
    while (length + 8 <= longest) {
        std::uint64_t ahead = 0;
        std::uint64_t behind = 0;
        std::memcpy(&ahead, here + length, sizeof ahead);
        std::memcpy(&behind, earlier + length, sizeof behind);
        if (ahead != behind) {
            static_assert(std::endian::native == std::endian::little);
            return length + std::countr_zero(ahead ^ behind) / 8;
        }
        length += 8;
    }
    while (length < longest && here[length] == earlier[length]) {
        ++length;
    }
    return length;
}

#if defined(__SSE2__)
// Bit k set where the bytes from `here` + k on may repeat those `distance`
// before for three bytes or more, for k from 0 to 15 (the higher bits are
// not to be used); it reads 32 bytes from `here` and from `distance` before.
std::uint32_t repeatStarts(const std::uint8_t* here, std::size_t distance)
{
    const std::uint8_t* const earlier = here - distance;
    const std::uint32_t equal = equalBytes16(here, earlier) | (equalBytes16(here + 16, earlier + 16) << 16);
    return equal & (equal >> 1) & (equal >> 2);
}
#endif

// The filtered image data (each row a filter byte of 0, none, then its
// pixels), one row at a time, as one fixed-code deflate block. The row
// before stays just before the row being written, so that both repeats
// reach back into it; a repeat ends with its row. The pixel before is
// `pixelBytes` back: one for packed colour numbers, three for RGB.
class RowDeflater {
public:
    RowDeflater(std::size_t rowStride, std::size_t pixelBytes, std::uint8_t* output)
        : rowStride_(rowStride), pixelBytes_(pixelBytes), rows_(2 * rowStride), writer_(output),
          previousPixel_(distanceCode(static_cast<std::uint32_t>(pixelBytes))),
          reachesRowAbove_(rowStride <= longestDistance),
          rowAbove_(distanceCode(static_cast<std::uint32_t>(std::min(rowStride, longestDistance))))
    {
        writer_.put({0b011, 3}); // the last block, fixed codes
    }

    // Where the next row goes.
    std::uint8_t* nextRow() { return rows_.data() + rowStride_; }

    void deflateRow()
    {
        const std::uint8_t* const row = nextRow();
        const bool first = rowsDone_ == 0;
        // A copy of its own, which lives in registers: stores through the
        // output could otherwise alias the writer's fields.
        BitWriter writer = writer_;
        std::size_t position = 0;
        while (position < rowStride_) {
            const int longest = static_cast<int>(std::min<std::size_t>(longestMatch, rowStride_ - position));
            const std::uint8_t* const here = row + position;
#if defined(__SSE2__)
            // Sixteen places at a time that start no repeat of three bytes
            // or more go out as literals at once; the first that may start
            // one is taken below.
            if (!first && position + 32 <= rowStride_) {
                const std::uint32_t starts =
                    (repeatStarts(here, pixelBytes_) | (reachesRowAbove_ ? repeatStarts(here, rowStride_) : 0u))
                    & 0xFFFFu;
                const int literals = starts == 0 ? 16 : std::countr_zero(starts);
                if (literals > 0) {
                    for (int index = 0; index < literals; ++index) {
                        writer.put(literalCodes[here[index]]);
                    }
                    position += static_cast<std::size_t>(literals);
                    continue;
                }
            }
#endif
            // Most bytes that start no repeat differ from both candidates.
            const bool hasPixelBefore = !first || position >= pixelBytes_;
            const auto back = static_cast<std::ptrdiff_t>(pixelBytes_);
            const int run = hasPixelBefore && here[-back] == here[0] ? matchLength(here, pixelBytes_, longest) : 0;
            const int above =
                reachesRowAbove_ && !first && run < longest && here[-static_cast<std::ptrdiff_t>(rowStride_)] == here[0]
                    ? matchLength(here, rowStride_, longest)
                    : 0;
            if (std::max(run, above) < shortestMatch) {
                writer.put(literalCodes[here[0]]);
                ++position;
                continue;
            }
            const bool repeatsByte = run >= above;
            const int length = repeatsByte ? run : above;
            writer.put(lengthCodes[static_cast<std::size_t>(length)]);
            writer.put(repeatsByte ? previousPixel_ : rowAbove_);
            position += static_cast<std::size_t>(length);
        }
        writer_ = writer;
        std::memcpy(rows_.data(), row, rowStride_);
        ++rowsDone_;
    }

    // Ends the block; the end of the written bytes.
    std::uint8_t* finish()
    {
        writer_.put(symbolCode(256));
        return writer_.finish();
    }

private:
    std::size_t rowStride_;
    std::size_t pixelBytes_;
    std::vector<std::uint8_t> rows_;
    BitWriter writer_;
    Code previousPixel_;
    // Deflate reaches back 32 KiB at most: longer rows repeat only the
    // pixel before.
    bool reachesRowAbove_;
    Code rowAbove_;
    std::size_t rowsDone_ = 0;
};

// The CRC-32 that closes every chunk, eight bytes at a time: table k gives
// the check of a byte followed by k zero bytes.
constexpr std::array<std::array<std::uint32_t, 256>, 8> crcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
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
}();

std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t value = 0xFFFFFFFFu;
    for (; size >= 8; size -= 8, bytes += 8) {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, bytes, sizeof low); // little-endian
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

std::uint8_t* putBigEndian(std::uint8_t* output, std::uint32_t value)
{
    output[0] = static_cast<std::uint8_t>(value >> 24);
    output[1] = static_cast<std::uint8_t>(value >> 16);
    output[2] = static_cast<std::uint8_t>(value >> 8);
    output[3] = static_cast<std::uint8_t>(value);
    return output + 4;
}

// A chunk whose type and data already stand at `chunk` + 4: its length
// before them and its check after them. The end of the chunk.
std::uint8_t* closeChunk(std::uint8_t* chunk, std::size_t dataSize)
{
    putBigEndian(chunk, static_cast<std::uint32_t>(dataSize));
    const std::size_t checked = 4 + dataSize;
    const std::uint32_t check = crc32Of(chunk + 4, checked);
    return putBigEndian(chunk + 4 + checked, check);
}

std::uint8_t* putText(std::uint8_t* output, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(output, text, length);
    return output + length;
}

// zlib's Adler-32 check of the uncompressed bytes, taken as they come. Sixteen bytes
// at a time where the processor has SSE2: their sum, and their sum weighted
// 16 down to 1, which is what they add to the running sum of sums. The
// sums are reduced only every `bytesBetweenReductions`, not at every call:
// a call a row would otherwise spend more on the divisions than on its row.
class Adler32 {
public:
    void add(const std::uint8_t* bytes, std::size_t size)
    {
        while (size > 0) {
            const std::size_t part = std::min(size, bytesBetweenReductions - unreduced_);
            addUnreduced(bytes, part);
            bytes += part;
            size -= part;
            unreduced_ += part;
            if (unreduced_ == bytesBetweenReductions) {
                reduce();
            }
        }
    }

    std::uint32_t value() const
    {
        return static_cast<std::uint32_t>(((sumOfSums_ % modulus) << 16) | (sum_ % modulus));
    }

private:
    static constexpr std::uint64_t modulus = 65521;
    // With both sums below the modulus at its start, a stretch of this
    // many bytes leaves the sum below 2^28 and the sum of sums below 2^48.
    static constexpr std::size_t bytesBetweenReductions = std::size_t{1} << 20;

    void reduce()
    {
        sum_ %= modulus;
        sumOfSums_ %= modulus;
        unreduced_ = 0;
    }

    void addUnreduced(const std::uint8_t* bytes, std::size_t size)
    {
#if defined(__SSE2__)
        // The most 16-byte steps whose 32-bit lanes cannot overflow.
        constexpr std::size_t longestBlock = 5552 / 16;
        const __m128i zero = _mm_setzero_si128();
        const __m128i lowWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
        const __m128i highWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
        while (size >= 16) {
            const std::size_t steps = std::min(size / 16, longestBlock);
            __m128i sums = zero;        // of the bytes so far in this block
            __m128i earlierSums = zero; // of `sums` before each step
            __m128i weighted = zero;
            for (std::size_t step = 0; step < steps; ++step) {
                const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
                earlierSums = _mm_add_epi32(earlierSums, sums);
                sums = _mm_add_epi32(sums, _mm_sad_epu8(sixteen, zero));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(sixteen, zero), lowWeights));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(sixteen, zero), highWeights));
                bytes += 16;
            }
            size -= steps * 16;
            sumOfSums_ += 16 * steps * sum_ + 16 * total(earlierSums) + total(weighted);
            sum_ += total(sums);
        }
#endif
        for (; size > 0; --size) {
            sum_ += *bytes++;
            sumOfSums_ += sum_;
        }
    }

#if defined(__SSE2__)
    static std::uint64_t total(__m128i lanes)
    {
        alignas(16) std::array<std::uint32_t, 4> values{};
        _mm_store_si128(reinterpret_cast<__m128i*>(values.data()), lanes);
        return std::uint64_t{values[0]} + values[1] + values[2] + values[3];
    }
#endif
    std::uint64_t sum_ = 1;
    std::uint64_t sumOfSums_ = 0;
    std::size_t unreduced_ = 0;
};

// Two colour numbers a byte, the left one in the high half; the numbers of
// a row or'ed together into `allBits`, so that one test after all rows
// finds a number above 15.
void packRow(const std::uint8_t* colours, std::size_t count, std::uint8_t* packed, std::uint64_t& allBits)
{
    std::size_t index = 0;
#if defined(__SSE2__)
    // Thirty-two numbers at a time: each pair is one 16-bit lane, left in
    // the low byte, which becomes (left << 4) | right, then 16 lanes are
    // packed into 16 bytes.
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    __m128i seen = _mm_setzero_si128();
    for (; index + 32 <= count; index += 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + index));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + index + 16));
        seen = _mm_or_si128(seen, _mm_or_si128(first, second));
        const __m128i firstPairs =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(first, lowByte), 4), _mm_srli_epi16(first, 8));
        const __m128i secondPairs =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(second, lowByte), 4), _mm_srli_epi16(second, 8));
        // A number above 15 may spill into the next lane here, but then it
        // is refused before the packed bytes are used.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(packed + index / 2),
                         _mm_packus_epi16(_mm_and_si128(firstPairs, lowByte), _mm_and_si128(secondPairs, lowByte)));
    }
    alignas(16) std::array<std::uint64_t, 2> seenWords{};
    _mm_store_si128(reinterpret_cast<__m128i*>(seenWords.data()), seen);
    allBits |= seenWords[0] | seenWords[1];
#endif
    for (; index + 8 <= count; index += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, colours + index, sizeof eight);
        allBits |= eight;
        // Byte 2k becomes (colour 2k << 4) | colour 2k+1; then the even
        // bytes are gathered into four.
        std::uint64_t pairs = ((eight << 4) | (eight >> 8)) & 0x00FF00FF00FF00FFull;
        pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFull;
        pairs = (pairs | (pairs >> 16)) & 0x00000000FFFFFFFFull;
        const auto four = static_cast<std::uint32_t>(pairs);
        std::memcpy(packed + index / 2, &four, sizeof four);
    }
    for (; index < count; index += 2) {
        const std::uint8_t left = colours[index];
        const std::uint8_t right = index + 1 < count ? colours[index + 1] : 0;
        allBits |= left | right;
        packed[index / 2] = static_cast<std::uint8_t>((left << 4) | (right & 15));
    }
}

} // namespace

std::vector<std::uint8_t> encodePngFixedCodes(const Picture& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a PNG image needs a width and height of at least one pixel");
    }
    const std::optional<Picture::Palette> palette = picture.palette();
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t pixelBytes = palette ? 1 : 3;
    const std::size_t rowStride = 1 + (palette ? (columns + 1) / 2 : 3 * columns);
    // At worst every byte a nine-bit literal; the headers and chunks
    // besides, and the eight bytes the bit writer may store past its end.
    const std::size_t largest = 128 + 3 * paletteSize + rowStride * rows / 8 * 9 + rowStride + 16 + 8;
    // Uninitialised on purpose: every byte is written before it is read.
    const std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[largest]);
    std::uint8_t* out = putText(file.get(), "\x89PNG\r\n\x1a\n");

    std::uint8_t* chunk = out;
    out = putText(chunk + 4, "IHDR");
    out = putBigEndian(out, static_cast<std::uint32_t>(width));
    out = putBigEndian(out, static_cast<std::uint32_t>(height));
    const std::array<std::uint8_t, 5> format = {palette ? std::uint8_t{4} : std::uint8_t{8},
                                                palette ? paletteColourType : rgbColourType, 0, 0, 0};
    out = std::copy(format.begin(), format.end(), out);
    out = closeChunk(chunk, 13);

    if (palette) {
        chunk = out;
        out = putText(chunk + 4, "PLTE");
        for (const std::uint32_t colour : *palette) {
            *out++ = static_cast<std::uint8_t>(colour >> 16);
            *out++ = static_cast<std::uint8_t>(colour >> 8);
            *out++ = static_cast<std::uint8_t>(colour);
        }
        out = closeChunk(chunk, 3 * paletteSize);
    }

    chunk = out;
    std::uint8_t* const stream = putText(chunk + 4, "IDAT");
    out = stream;
    *out++ = 0x78; // deflate, 32 KiB window
    *out++ = 0x01; // no dictionary, fastest; the header's check
    RowDeflater deflater(rowStride, pixelBytes, out);
    Adler32 check;
    std::uint64_t allBits = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> colourNumbers;
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* const row = deflater.nextRow();
        row[0] = 0; // no filter
        const std::uint8_t* const packed = palette ? picture.packedColourRow(static_cast<int>(y)) : nullptr;
        if (packed != nullptr) {
            // Four bits cannot hold a number above 15: nothing to check.
            std::memcpy(row + 1, packed, rowStride - 1);
            check.add(row, rowStride);
            deflater.deflateRow();
            continue;
        }
        const std::uint8_t* numbers = palette ? picture.colourNumberRow(static_cast<int>(y)) : nullptr;
        if (numbers == nullptr) {
            pixels.resize(columns);
            picture.fillRow(static_cast<int>(y), pixels);
        }
        if (palette) {
            if (numbers == nullptr) {
                colourNumbers.resize(columns);
                for (std::size_t x = 0; x < columns; ++x) {
                    allBits |= pixels[x] > 15 ? 0xF0u : 0u;
                    colourNumbers[x] = static_cast<std::uint8_t>(pixels[x]);
                }
                numbers = colourNumbers.data();
            }
            packRow(numbers, columns, row + 1, allBits);
        } else {
            std::uint8_t* channel = row + 1;
            for (const std::uint32_t colour : pixels) {
                *channel++ = static_cast<std::uint8_t>(colour >> 16);
                *channel++ = static_cast<std::uint8_t>(colour >> 8);
                *channel++ = static_cast<std::uint8_t>(colour);
            }
        }
        check.add(row, rowStride);
        deflater.deflateRow();
    }
    if ((allBits & 0xF0F0F0F0F0F0F0F0ull) != 0) {
        throw std::invalid_argument("a colour number is not one of the 16 colours");
    }
    out = deflater.finish();
    out = putBigEndian(out, check.value());
    out = closeChunk(chunk, static_cast<std::size_t>(out - stream));

    chunk = out;
    putText(chunk + 4, "IEND");
    out = closeChunk(chunk, 0);
    return std::vector<std::uint8_t>(file.get(), out);
}

} // namespace biorhythm::bench
