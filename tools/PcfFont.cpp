/*
 * Decodes an X11 PCF bitmap font into one byte per pixel and answers lookups by character code. A
 * file is first decompressed into memory in full, then its table of contents is read, and each
 * needed table is walked by a reader that checks bounds before it advances. Metrics come first,
 * because they give the size of each bitmap, then bitmaps, then encodings, which are checked
 * against the number of glyphs. A glyph number is the shared index into all three. Malformed data
 * ends in a std::runtime_error, so a font object is built only after its tables have passed their
 * checks.
 */
#include "PcfFont.h"

#include "PcfFormat.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace biorhythm {

namespace {

using namespace pcf;

// Far more than any bitmap font needs; a larger value means a damaged file,
// not a font to allocate memory for.
constexpr std::size_t maximumTableCount = 1024;
// Limits a glyph's width and height, and the font's ascent and descent in either direction. One
// unpacked glyph thus takes at most 1024 * 1024 bytes, and pixel indices fit easily in an int.
constexpr int maximumGlyphDimension = 1024;
// Counts bytes after decompression, so a small gzip file that expands enormously is stopped too.
constexpr std::size_t maximumFileBytes = 64u * 1024u * 1024u;

// Never returns, so callers can go on after a failed check without a return of their own.
[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error("malformed PCF font: " + message);
}

// Once readTableOfContents has filled an entry, offset + size does not exceed the file size.
// TableReader relies on this and checks only against the end of its table.
struct TableEntry {
    std::uint32_t type = 0;
    std::uint32_t format = 0;
    std::size_t size = 0;
    std::size_t offset = 0;
};

// Reads the numbers of one table, in the byte order its format word names.
class TableReader {
public:
    // Leaves the reader just past the format word, at the table's first own field. The file bytes
    // and the name are referred to, not copied, so both must outlive the reader.
    TableReader(const std::vector<std::uint8_t>& fileBytes, const TableEntry& entry, std::string_view name)
        : bytes_(fileBytes), position_(entry.offset), end_(entry.offset + entry.size), name_(name)
    {
        // The format word itself is always least significant byte first.
        format_ = readUnsigned(4, false);
        // The format word is stored twice, in the table of contents and at the start of the table.
        // Byte order and padding are taken from it, so nothing further can be decoded if the two
        // disagree.
        if (format_ != entry.format) {
            fail(std::string(name_) + " table format differs from the table of contents");
        }
    }

    std::uint32_t format() const { return format_; }
    std::uint32_t variant() const { return format_ & variantMask; }
    bool mostSignificantByteFirst() const { return (format_ & mostSignificantByteFirstBit) != 0; }
    bool mostSignificantBitFirst() const { return (format_ & mostSignificantBitFirstBit) != 0; }
    // Two bits select 1, 2, 4 or 8 bytes. A format word of 0x0E has 2 in these bits, so each
    // bitmap row is padded to a multiple of 4 bytes.
    std::size_t glyphPadBytes() const { return std::size_t{1} << (format_ & glyphPadMask); }
    std::size_t scanUnitBytes() const { return std::size_t{1} << ((format_ >> scanUnitShift) & scanUnitMask); }

    // A single byte has no byte order, so the flag passed here makes no difference.
    std::uint8_t readByte() { return static_cast<std::uint8_t>(readUnsigned(1, false)); }
    std::uint16_t readUnsigned16() { return static_cast<std::uint16_t>(readUnsigned(2, mostSignificantByteFirst())); }
    // Takes the 16 bits as two's complement: 0xFFFE becomes -2.
    std::int16_t readSigned16() { return static_cast<std::int16_t>(readUnsigned16()); }
    std::int32_t readSigned32() { return static_cast<std::int32_t>(readUnsigned(4, mostSignificantByteFirst())); }

    // The next count bytes as they are stored.
    std::pair<std::size_t, std::size_t> takeBlock(std::size_t count)
    {
        require(count);
        // The position counts from the start of the file, not of the table, so callers can index
        // the file bytes with it directly.
        const std::size_t begin = position_;
        position_ += count;
        return {begin, count};
    }

    void skip(std::size_t count) { takeBlock(count); }

    // Reads nothing itself; it converts a value already read. There is no upper limit here,
    // because a count too large for the table ends in the truncation failure once the entries are
    // read.
    std::size_t readCount(std::int32_t value, std::string_view what) const
    {
        if (value < 0) {
            fail(std::string(name_) + " table has a negative " + std::string(what));
        }
        return static_cast<std::size_t>(value);
    }

private:
    void require(std::size_t count) const
    {
        // position_ never passes end_, so the subtraction cannot wrap, whereas position_ + count
        // could overflow for a huge count.
        if (count > end_ - position_) {
            fail(std::string(name_) + " table is truncated");
        }
    }

    // Assembles up to four bytes into one number. The bytes 01 02 give 0x0102 with the most
    // significant first, as the shifts are 8 and 0, and 0x0201 otherwise.
    std::uint32_t readUnsigned(std::size_t byteCount, bool mostSignificantFirst)
    {
        require(byteCount);
        std::uint32_t value = 0;
        for (std::size_t index = 0; index < byteCount; ++index) {
            const std::size_t shiftBytes = mostSignificantFirst ? byteCount - 1 - index : index;
            value |= static_cast<std::uint32_t>(bytes_[position_ + index]) << (8 * shiftBytes);
        }
        position_ += byteCount;
        return value;
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::string_view name_;
    std::uint32_t format_ = 0;
};

// Does no bounds check: the caller must have made sure that four bytes follow position. The order
// is least significant byte first, whatever the tables use.
std::uint32_t readFileWord(const std::vector<std::uint8_t>& bytes, std::size_t position)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value |= static_cast<std::uint32_t>(bytes[position + index]) << (8 * index);
    }
    return value;
}

std::vector<TableEntry> readTableOfContents(const std::vector<std::uint8_t>& bytes)
{
    // The size test must come first, since the comparison reads as many bytes as the signature
    // has.
    if (bytes.size() < headerBytes || !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        fail("the file does not start with the PCF signature");
    }
    const std::size_t tableCount = readFileWord(bytes, 4);
    // Dividing the space left avoids multiplying an unchecked count. A 40-byte file has (40 - 8) /
    // 16 = 2 entries at most, so a count of 3 is refused.
    if (tableCount > maximumTableCount || (bytes.size() - headerBytes) / tableEntryBytes < tableCount) {
        fail("the table of contents does not fit the file");
    }
    std::vector<TableEntry> entries;
    for (std::size_t index = 0; index < tableCount; ++index) {
        const std::size_t position = headerBytes + index * tableEntryBytes;
        TableEntry entry;
        entry.type = readFileWord(bytes, position);
        entry.format = readFileWord(bytes, position + 4);
        entry.size = readFileWord(bytes, position + 8);
        entry.offset = readFileWord(bytes, position + 12);
        // An offset equal to the file size passes and leaves a table of size 0, which fails as
        // truncated when a reader opens it. The check also keeps the subtraction below from
        // wrapping.
        if (entry.offset > bytes.size()) {
            fail("a table starts outside the file");
        }
        // Some writers round the size of the last table up past the end of
        // the file; only reading beyond the end is an error.
        entry.size = std::min(entry.size, bytes.size() - entry.offset);
        entries.push_back(entry);
    }
    return entries;
}

// Returns the first entry if a type occurs twice, and null if it is absent. The pointer leads into
// the vector, so it is valid only while that is alive and unchanged.
const TableEntry* findTable(const std::vector<TableEntry>& entries, std::uint32_t type)
{
    for (const TableEntry& entry : entries) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

const TableEntry& requireTable(const std::vector<TableEntry>& entries, std::uint32_t type, std::string_view name)
{
    const TableEntry* const entry = findTable(entries, type);
    if (entry == nullptr) {
        fail("the font has no " + std::string(name) + " table");
    }
    return *entry;
}

// Hands the metrics back unchanged if the bitmap size they imply is usable. Bearings of -1 and 7
// give a width of 8; a width or height of 0 is allowed and means a glyph without pixels.
GlyphMetrics checkedMetrics(const GlyphMetrics& metrics)
{
    const int width = metrics.bitmapWidth();
    const int height = metrics.bitmapHeight();
    if (width < 0 || height < 0 || width > maximumGlyphDimension || height > maximumGlyphDimension) {
        fail("a glyph has impossible metrics");
    }
    return metrics;
}

// The position of an entry in the result is its glyph number, so the order of the file must be
// kept.
std::vector<GlyphMetrics> readMetrics(const std::vector<std::uint8_t>& bytes, const TableEntry& entry)
{
    TableReader reader(bytes, entry, "metrics");
    std::vector<GlyphMetrics> metrics;
    if (reader.variant() == compressedMetricsVariant) {
        // Turns a stored byte into a signed value: 0x80 becomes 0, 0x7F becomes -1 and 0x88
        // becomes 8.
        const auto unbias = [&reader] { return static_cast<int>(reader.readByte()) - compressedMetricBias; };
        // The compressed variant has a 16-bit unsigned count, so it needs no check for a negative
        // value, unlike the 32-bit count of the default variant.
        const std::size_t count = reader.readUnsigned16();
        for (std::size_t index = 0; index < count; ++index) {
            GlyphMetrics glyph;
            // Each call consumes a byte, so these statements must stay in the order of the fields
            // in the file.
            glyph.leftSideBearing = unbias();
            glyph.rightSideBearing = unbias();
            glyph.characterWidth = unbias();
            glyph.ascent = unbias();
            glyph.descent = unbias();
            metrics.push_back(checkedMetrics(glyph));
        }
    } else if (reader.variant() == defaultVariant) {
        const std::size_t count = reader.readCount(reader.readSigned32(), "glyph count");
        for (std::size_t index = 0; index < count; ++index) {
            GlyphMetrics glyph;
            glyph.leftSideBearing = reader.readSigned16();
            glyph.rightSideBearing = reader.readSigned16();
            glyph.characterWidth = reader.readSigned16();
            glyph.ascent = reader.readSigned16();
            glyph.descent = reader.readSigned16();
            // The value is dropped but must still be read: each record is 12 bytes long, and the
            // next glyph would otherwise start two bytes early.
            reader.readUnsigned16(); // attributes, not needed here
            metrics.push_back(checkedMetrics(glyph));
        }
    } else {
        fail("unknown metrics table format");
    }
    return metrics;
}

// Unpacks the padded bit rows into one byte per pixel, using the metrics for the width and height,
// which this table does not hold.
std::vector<PcfFont::Glyph> readBitmaps(const std::vector<std::uint8_t>& bytes, const TableEntry& entry,
                                        const std::vector<GlyphMetrics>& metrics)
{
    TableReader reader(bytes, entry, "bitmaps");
    if (reader.variant() != defaultVariant) {
        fail("unknown bitmaps table format");
    }
    const std::size_t glyphCount = reader.readCount(reader.readSigned32(), "glyph count");
    // The loop below takes metrics[index] for each bitmap, so the counts have to match.
    if (glyphCount != metrics.size()) {
        fail("the bitmaps and metrics tables count different numbers of glyphs");
    }
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < glyphCount; ++index) {
        // Offsets count from the start of the bitmap data. They can be checked against its size
        // only after that has been read further on.
        offsets.push_back(reader.readCount(reader.readSigned32(), "bitmap offset"));
    }
    // The file gives the size of the bitmap data for each of the four
    // paddings; the data that follows is the one for this table's padding.
    std::array<std::size_t, 4> dataSizes{};
    for (std::size_t& size : dataSizes) {
        size = reader.readCount(reader.readSigned32(), "bitmap size");
    }
    // All four sizes had to be read first, as the data starts right after them. The mask keeps the
    // index within 0 to 3.
    const std::size_t dataSize = dataSizes[reader.format() & glyphPadMask];
    const std::size_t dataBegin = reader.takeBlock(dataSize).first;

    const std::size_t padBytes = reader.glyphPadBytes();
    const std::size_t unitBytes = reader.scanUnitBytes();
    const bool bitsFromTop = reader.mostSignificantBitFirst();
    // Scan units are stored in the byte order of the table; where that
    // differs from the bit order, the bytes of each unit run backwards. That
    // needs rows of whole units, so a padding of at least a unit, as the X11
    // image formats require.
    const bool unitsReversed = reader.mostSignificantByteFirst() != reader.mostSignificantBitFirst();
    // With a 4-byte unit and 1-byte padding, a row 8 pixels wide has one byte, yet reversing would
    // look for it at byte 3. Both sizes are powers of two, so padding of at least a unit makes
    // each row a whole number of units.
    if (unitsReversed && unitBytes > padBytes) {
        fail("the bitmaps' scan unit is wider than their row padding");
    }

    std::vector<PcfFont::Glyph> glyphs;
    for (std::size_t index = 0; index < glyphCount; ++index) {
        PcfFont::Glyph glyph;
        glyph.metrics = metrics[index];
        const int width = glyph.metrics.bitmapWidth();
        const int height = glyph.metrics.bitmapHeight();
        // Rounds the row up to whole padding units. With 4-byte padding, a width of 9 gives (9 +
        // 31) / 32 * 4 = 4 bytes, a width of 33 gives 8, and a width of 0 gives 0.
        const std::size_t rowBytes = (static_cast<std::size_t>(width) + 8 * padBytes - 1) / (8 * padBytes) * padBytes;
        // The offset is compared first so that the subtraction cannot wrap. The metrics limits
        // keep the product small.
        if (offsets[index] > dataSize || rowBytes * static_cast<std::size_t>(height) > dataSize - offsets[index]) {
            fail("a glyph bitmap lies outside the bitmap data");
        }
        glyph.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const std::size_t rowBegin = dataBegin + offsets[index] + static_cast<std::size_t>(y) * rowBytes;
            for (int x = 0; x < width; ++x) {
                std::size_t byteInRow = static_cast<std::size_t>(x) / 8;
                if (unitsReversed) {
                    // Mirrors the byte within its unit and leaves the unit in place. With 4-byte
                    // units, byte 0 is read from 3, and byte 5 from 4 + (3 - 1) = 6.
                    byteInRow = byteInRow / unitBytes * unitBytes + (unitBytes - 1 - byteInRow % unitBytes);
                }
                // For x = 10 the pixel is the third of its byte: bit 5 when the top bit is
                // leftmost, bit 2 otherwise.
                const int bit = bitsFromTop ? 7 - x % 8 : x % 8;
                const bool set = ((bytes[rowBegin + byteInRow] >> bit) & 1) != 0;
                glyph.pixels[static_cast<std::size_t>(y * width + x)] = set ? 1 : 0;
            }
        }
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

// Reads the ranges of the two code bytes, then one glyph number for each combination, with the
// column changing fastest. PcfFont::glyphOf computes its index from the same order.
PcfFont::Encoding readEncoding(const std::vector<std::uint8_t>& bytes, const TableEntry& entry, std::size_t glyphCount)
{
    TableReader reader(bytes, entry, "encodings");
    if (reader.variant() != defaultVariant) {
        fail("unknown encodings table format");
    }
    PcfFont::Encoding encoding;
    encoding.firstColumn = reader.readSigned16();
    encoding.lastColumn = reader.readSigned16();
    encoding.firstRow = reader.readSigned16();
    encoding.lastRow = reader.readSigned16();
    // Must be read even though it is unused, because the glyph numbers follow directly.
    reader.readSigned16(); // the default character, which this reader never substitutes
    // Limiting both ranges to one byte keeps the table at 256 * 256 codes or fewer and the
    // differences below from going negative.
    const auto validRange = [](int first, int last) { return first >= 0 && first <= last && last <= 0xFF; };
    if (!validRange(encoding.firstColumn, encoding.lastColumn) || !validRange(encoding.firstRow, encoding.lastRow)) {
        fail("the encodings table has an impossible code range");
    }
    const std::size_t count = static_cast<std::size_t>(encoding.lastColumn - encoding.firstColumn + 1)
                              * static_cast<std::size_t>(encoding.lastRow - encoding.firstRow + 1);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint16_t glyphNumber = reader.readUnsigned16();
        // noGlyph has to be let through explicitly, since 0xFFFF would otherwise count as a number
        // beyond the last glyph.
        if (glyphNumber != PcfFont::noGlyph && glyphNumber >= glyphCount) {
            fail("the encodings table names a glyph the font does not have");
        }
        encoding.glyphNumbers.push_back(glyphNumber);
    }
    return encoding;
}

// Both accepted variants are read alike, since nothing after the descent is used here.
std::pair<int, int> readAscentAndDescent(const std::vector<std::uint8_t>& bytes, const TableEntry& entry)
{
    TableReader reader(bytes, entry, "accelerators");
    if (reader.variant() != defaultVariant && reader.variant() != acceleratorsWithInkBoundsVariant) {
        fail("unknown accelerators table format");
    }
    // Seven flags and a byte of padding come before the font's ascent.
    reader.skip(8);
    const int ascent = reader.readSigned32();
    const int descent = reader.readSigned32();
    // Negative values are accepted within the limit. The bound also keeps the row arithmetic in
    // PcfFont::glyphFor far from overflow.
    if (ascent < -maximumGlyphDimension || ascent > maximumGlyphDimension || descent < -maximumGlyphDimension
        || descent > maximumGlyphDimension) {
        fail("the accelerators table has an impossible ascent or descent");
    }
    return {ascent, descent};
}

// Pads to at least four digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Even eight digits fit
// the buffer.
std::string codepointName(char32_t codepoint)
{
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(codepoint));
    return text.data();
}

// Lets a unique_ptr own the zlib handle, so it is closed on every way out of loadPcfFont,
// exceptions included.
struct GzipFileCloser {
    void operator()(gzFile file) const { gzclose(file); }
};

} // namespace

// Takes the parts as they are, without checking that the encoding matches the glyphs; glyphOf
// makes up for this at each lookup.
PcfFont::PcfFont(int fontAscent, int fontDescent, std::vector<Glyph> glyphs, Encoding encoding)
    : fontAscent_(fontAscent), fontDescent_(fontDescent), glyphs_(std::move(glyphs)), encoding_(std::move(encoding))
{
}

// Splits the code into a row (high byte) and a column (low byte). U+0141 is row 1, column 65; with
// rows from 0 and columns 0 to 255 its index is 1 * 256 + 65 = 321. The returned pointer leads
// into this font and must not outlive it.
const PcfFont::Glyph* PcfFont::glyphOf(char32_t codepoint) const
{
    // The table is indexed by two bytes, so larger codes cannot be in it. Without this test the
    // row could not be trusted to come from a two-byte code.
    if (codepoint > 0xFFFF) {
        return nullptr;
    }
    const int row = static_cast<int>(codepoint >> 8);
    const int column = static_cast<int>(codepoint & 0xFF);
    if (row < encoding_.firstRow || row > encoding_.lastRow || column < encoding_.firstColumn
        || column > encoding_.lastColumn) {
        return nullptr;
    }
    const int columnsPerRow = encoding_.lastColumn - encoding_.firstColumn + 1;
    const auto index =
        static_cast<std::size_t>((row - encoding_.firstRow) * columnsPerRow + column - encoding_.firstColumn);
    // parsePcfFont fills the table completely, but the public constructor accepts any encoding, so
    // this index and the glyph number below are both checked.
    if (index >= encoding_.glyphNumbers.size()) {
        return nullptr;
    }
    const std::uint16_t glyphNumber = encoding_.glyphNumbers[index];
    if (glyphNumber == noGlyph || glyphNumber >= glyphs_.size()) {
        return nullptr;
    }
    return &glyphs_[glyphNumber];
}

std::optional<CellGlyph> PcfFont::glyphFor(char32_t codepoint, int cellWidth, int cellHeight) const
{
    // A wrong cell size is the caller's mistake and is reported as std::invalid_argument, which a
    // handler for std::runtime_error does not catch.
    if (cellWidth < 1 || cellWidth > 8 || cellHeight < 1) {
        throw std::invalid_argument("a cell glyph holds one byte per row: its width must be 1 to 8 pixels");
    }
    const Glyph* const glyph = glyphOf(codepoint);
    if (glyph == nullptr) {
        return std::nullopt;
    }
    // The cell's top row lies fontAscent rows above the baseline, its left
    // column at the glyph's origin.
    const int topRow = fontAscent_ - glyph->metrics.ascent;
    const int leftColumn = glyph->metrics.leftSideBearing;
    CellGlyph cell;
    // Rows without ink stay 0, so a glyph with no pixels set gives a blank cell, not an empty
    // optional.
    cell.rows.assign(static_cast<std::size_t>(cellHeight), 0);
    for (int y = 0; y < glyph->metrics.bitmapHeight(); ++y) {
        for (int x = 0; x < glyph->metrics.bitmapWidth(); ++x) {
            // Skipping unset pixels before the bounds check lets the blank margin of a bitmap
            // reach outside the cell; only ink there is an error.
            if (!glyph->pixelSet(x, y)) {
                continue;
            }
            // With a font ascent of 11 and a glyph ascent of 9, topRow is 2, so the bitmap's first
            // row lands in the cell's third.
            const int cellRow = topRow + y;
            const int cellColumn = leftColumn + x;
            if (cellRow < 0 || cellRow >= cellHeight || cellColumn < 0 || cellColumn >= cellWidth) {
                throw std::runtime_error("the glyph of " + codepointName(codepoint) + " does not fit a cell of "
                                         + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) + " pixels");
            }
            // Column 0 sets 0x80 and column 3 sets 0x10. The cell width limit of 8 keeps the shift
            // at 7 or less.
            cell.rows[static_cast<std::size_t>(cellRow)] |= static_cast<std::uint8_t>(0x80u >> cellColumn);
        }
    }
    return cell;
}

PcfFont parsePcfFont(const std::vector<std::uint8_t>& fileBytes)
{
    // The table lookups below return pointers and references into this vector, so it has to live
    // until the last table is read.
    const std::vector<TableEntry> entries = readTableOfContents(fileBytes);
    const std::vector<GlyphMetrics> metrics = readMetrics(fileBytes, requireTable(entries, metricsTable, "metrics"));
    std::vector<PcfFont::Glyph> glyphs =
        readBitmaps(fileBytes, requireTable(entries, bitmapsTable, "bitmaps"), metrics);
    PcfFont::Encoding encoding =
        readEncoding(fileBytes, requireTable(entries, encodingsTable, "encodings"), glyphs.size());
    // The BDF accelerators take the bounds from the glyphs as drawn, so they
    // are the better of the two where a font has both.
    const TableEntry* accelerators = findTable(entries, bdfAcceleratorsTable);
    // Only a font that lacks both accelerators tables is refused.
    if (accelerators == nullptr) {
        accelerators = &requireTable(entries, acceleratorsTable, "accelerators");
    }
    const auto [ascent, descent] = readAscentAndDescent(fileBytes, *accelerators);
    return PcfFont(ascent, descent, std::move(glyphs), std::move(encoding));
}

PcfFont loadPcfFont(const std::filesystem::path& path)
{
    // zlib's gzopen also reads files that are not compressed and passes their bytes through, so
    // both kinds take the same path.
    const std::unique_ptr<gzFile_s, GzipFileCloser> file(gzopen(path.c_str(), "rb"));
    if (!file) {
        throw std::runtime_error("cannot open the font file " + path.string());
    }
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t chunkBytes = 64 * 1024;
    for (;;) {
        const std::size_t used = bytes.size();
        // Adds room for a whole chunk, then trims it to what was read. A short read merely leads
        // to another round; a count of 0 marks the end.
        bytes.resize(used + chunkBytes);
        const int count = gzread(file.get(), bytes.data() + used, static_cast<unsigned>(chunkBytes));
        if (count < 0) {
            int errorNumber = 0;
            const char* const message = gzerror(file.get(), &errorNumber);
            // The text belongs to the zlib handle. It is copied into the exception before
            // unwinding closes the file.
            throw std::runtime_error("cannot read the font file " + path.string() + ": " + message);
        }
        bytes.resize(used + static_cast<std::size_t>(count));
        if (count == 0) {
            break;
        }
        // Checked after each chunk, so the buffer passes the limit by one chunk at most.
        if (bytes.size() > maximumFileBytes) {
            throw std::runtime_error("the font file " + path.string() + " is too large to be a bitmap font");
        }
    }
    // Puts the path in front of parsing errors, which cannot know it. Other exceptions, such as
    // std::bad_alloc, pass through unchanged.
    try {
        return parsePcfFont(bytes);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

} // namespace biorhythm
