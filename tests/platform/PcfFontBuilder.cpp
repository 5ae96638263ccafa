/*
 * Builds PCF font files in memory from drawn glyphs, in a chosen byte order, bit order and
 * padding, and with one chosen fault if wanted. Each table is first written on its own by a
 * TableWriter, because the directory at the front of the file needs the tables' sizes and offsets.
 * makePcfFile then writes signature, directory and tables in the same order. Faults inside a table
 * are made while it is written, the others while the file is put together.
 */
#include "platform/PcfFontBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace biorhythm {

namespace {

// A metrics variant no reader knows.
constexpr std::uint32_t unknownMetricsVariant = 0x200;

// Finds the smallest power of two not below the value and accepts it if it is equal: 4 gives 2,
// while 3 also stops at 4 and throws. Zero and negative values stop at 1 and throw as well.
int logarithmOfTwo(int value)
{
    int exponent = 0;
    while ((1 << exponent) < value) {
        ++exponent;
    }
    if ((1 << exponent) != value) {
        throw std::invalid_argument("not a power of two");
    }
    return exponent;
}

// The part of the format word that the tables share; metrics and accelerators add their variant to
// it. The padding and the scan unit are stored as exponents, so 4 bytes become 2.
std::uint32_t layoutBits(const PcfFileLayout& layout)
{
    return static_cast<std::uint32_t>(logarithmOfTwo(layout.glyphPadBytes))
           | (layout.mostSignificantByteFirst ? pcf::mostSignificantByteFirstBit : 0u)
           | (layout.mostSignificantBitFirst ? pcf::mostSignificantBitFirstBit : 0u)
           | (static_cast<std::uint32_t>(logarithmOfTwo(layout.scanUnitBytes)) << pcf::scanUnitShift);
}

// Collects one table's bytes, beginning with its format word. That word is written least
// significant byte first whatever the table's order, since a reader has to know the format before
// it can tell the order of the rest.
class TableWriter {
public:
    TableWriter(std::uint32_t format, bool mostSignificantByteFirst)
        : format_(format), mostSignificantByteFirst_(mostSignificantByteFirst)
    {
        for (int index = 0; index < 4; ++index) {
            bytes_.push_back(static_cast<std::uint8_t>(format >> (8 * index)));
        }
    }

    std::uint32_t format() const { return format_; }
    // Includes the four bytes of the format word, so sizes taken from here cover the whole table.
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    void byte(int value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    // Negative values wrap to two's complement, so -1 is written as FF FF.
    void number16(int value) { number(static_cast<std::uint32_t>(value), 2); }
    void number32(std::int64_t value) { number(static_cast<std::uint32_t>(value), 4); }
    void metrics(const GlyphMetrics& glyph)
    {
        number16(glyph.leftSideBearing);
        number16(glyph.rightSideBearing);
        number16(glyph.characterWidth);
        number16(glyph.ascent);
        number16(glyph.descent);
        // The sixth field of an uncompressed metrics record, the attributes, which brings it to 12
        // bytes.
        number16(0);
    }

private:
    void number(std::uint32_t value, int byteCount)
    {
        for (int index = 0; index < byteCount; ++index) {
            // For 0x1234 in two bytes, most significant first takes shift 1 and then 0, giving 12
            // 34; the other order gives 34 12.
            const int shift = mostSignificantByteFirst_ ? byteCount - 1 - index : index;
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * shift)));
        }
    }

    std::uint32_t format_ = 0;
    bool mostSignificantByteFirst_ = true;
    std::vector<std::uint8_t> bytes_;
};

// Rounds the row up to whole padding units: a width of 9 takes 2 bytes with padding 1 and 4 bytes
// with padding 4. A width of 0 takes none.
std::size_t rowBytesFor(int width, int padBytes)
{
    const auto padBits = static_cast<std::size_t>(8 * padBytes);
    return (static_cast<std::size_t>(width) + padBits - 1) / padBits * static_cast<std::size_t>(padBytes);
}

// The glyph's rows, padded, most significant bit first: the layout the
// format words describe as a change from.
std::vector<std::uint8_t> plainBitmap(const PcfTestGlyph& glyph, int padBytes)
{
    // The row length comes from the metrics, not from the picture, so a picture row must not be
    // wider than the padded row or its pixels would land in the next one.
    const std::size_t rowBytes = rowBytesFor(glyph.metrics.bitmapWidth(), padBytes);
    std::vector<std::uint8_t> bitmap(rowBytes * glyph.picture.size(), 0);
    for (std::size_t y = 0; y < glyph.picture.size(); ++y) {
        for (std::size_t x = 0; x < glyph.picture[y].size(); ++x) {
            if (glyph.picture[y][x] == '#') {
                // Pixel 10 goes into byte 1 of its row as 0x80 >> 2, which is 0x20.
                bitmap[y * rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return bitmap;
}

// Mirrors the byte, so that 0xC0 becomes 0x03.
std::uint8_t reversedBits(std::uint8_t value)
{
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((value >> bit) & 1) {
            reversed = static_cast<std::uint8_t>(reversed | (0x80u >> bit));
        }
    }
    return reversed;
}

TableWriter bitmapsTable(const std::vector<PcfTestGlyph>& glyphs, const PcfFileLayout& layout, PcfFileFault fault)
{
    TableWriter table(layoutBits(layout), layout.mostSignificantByteFirst);
    std::vector<std::uint8_t> data;
    std::vector<std::size_t> offsets;
    for (const PcfTestGlyph& glyph : glyphs) {
        // Taken before the reordering below, which keeps the length of the data and so leaves the
        // offsets valid.
        offsets.push_back(data.size());
        const std::vector<std::uint8_t> bitmap = plainBitmap(glyph, layout.glyphPadBytes);
        data.insert(data.end(), bitmap.begin(), bitmap.end());
    }
    // Whole scan units, so that every unit can be reordered.
    const auto unitBytes = static_cast<std::size_t>(layout.scanUnitBytes);
    // With units of 4 bytes, 6 bytes of data grow to 8.
    data.resize((data.size() + unitBytes - 1) / unitBytes * unitBytes, 0);
    if (!layout.mostSignificantBitFirst) {
        std::transform(data.begin(), data.end(), data.begin(), reversedBits);
    }
    // When byte and bit order differ, the bytes of each unit are turned round as well. With
    // two-byte units, most significant byte first and least significant bit first, 80 00 becomes
    // 01 00 above and 00 01 here.
    if (layout.mostSignificantByteFirst != layout.mostSignificantBitFirst) {
        for (std::size_t unit = 0; unit < data.size(); unit += unitBytes) {
            std::reverse(data.begin() + static_cast<std::ptrdiff_t>(unit),
                         data.begin() + static_cast<std::ptrdiff_t>(unit + unitBytes));
        }
    }
    if (fault == PcfFileFault::bitmapOutsideData) {
        // The last glyph now starts where the data ends. This needs at least one glyph.
        offsets.back() = data.size();
    }

    table.number32(static_cast<std::int64_t>(glyphs.size() + (fault == PcfFileFault::glyphCountsDiffer ? 1 : 0)));
    for (const std::size_t offset : offsets) {
        table.number32(static_cast<std::int64_t>(offset));
    }
    if (fault == PcfFileFault::glyphCountsDiffer) {
        // The extra glyph gets an offset as well, so the table stays well formed and merely
        // disagrees with the metrics about the count.
        table.number32(0);
    }
    // The format lists the size of the bitmaps for paddings of 1, 2, 4 and 8 bytes. For the
    // padding in use it is the real data size, including the fill up to whole scan units.
    for (int padIndex = 0; padIndex < 4; ++padIndex) {
        const int padBytes = 1 << padIndex;
        std::size_t size = 0;
        for (const PcfTestGlyph& glyph : glyphs) {
            size += rowBytesFor(glyph.metrics.bitmapWidth(), padBytes) * glyph.picture.size();
        }
        table.number32(static_cast<std::int64_t>(padBytes == layout.glyphPadBytes ? data.size() : size));
    }
    table.bytes().insert(table.bytes().end(), data.begin(), data.end());
    return table;
}

TableWriter metricsTable(const std::vector<PcfTestGlyph>& glyphs, const PcfFileLayout& layout, PcfFileFault fault)
{
    std::uint32_t variant = layout.compressedMetrics ? pcf::compressedMetricsVariant : pcf::defaultVariant;
    if (fault == PcfFileFault::unknownMetricsFormat) {
        // Just the format word changes; the records below still follow the layout.
        variant = unknownMetricsVariant;
    }
    TableWriter table(layoutBits(layout) | variant, layout.mostSignificantByteFirst);
    if (layout.compressedMetrics) {
        table.number16(static_cast<int>(glyphs.size()));
        for (const PcfTestGlyph& glyph : glyphs) {
            const GlyphMetrics& metrics = glyph.metrics;
            for (const int value : {metrics.leftSideBearing, metrics.rightSideBearing, metrics.characterWidth,
                                    metrics.ascent, metrics.descent}) {
                // The bias lets negative bearings fit an unsigned byte. The sum must lie between 0
                // and 255, as the higher bits are cut off.
                table.byte(value + pcf::compressedMetricBias);
            }
        }
    } else {
        table.number32(static_cast<std::int64_t>(glyphs.size()));
        for (const PcfTestGlyph& glyph : glyphs) {
            table.metrics(glyph.metrics);
        }
    }
    return table;
}

// Writes a grid of glyph numbers over the smallest range of rows and columns that holds the
// codepoints, high byte as row and low byte as column. It needs at least one glyph and codepoints
// up to 0xFFFF.
TableWriter encodingsTable(const std::vector<PcfTestGlyph>& glyphs, const PcfFileLayout& layout, PcfFileFault fault)
{
    TableWriter table(layoutBits(layout), layout.mostSignificantByteFirst);
    // The bounds start the wrong way round, so that the first glyph sets all four.
    int firstColumn = 0xFF;
    int lastColumn = 0;
    int firstRow = 0xFF;
    int lastRow = 0;
    for (const PcfTestGlyph& glyph : glyphs) {
        const int row = static_cast<int>(glyph.codepoint >> 8);
        const int column = static_cast<int>(glyph.codepoint & 0xFF);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
    }
    const int columns = lastColumn - firstColumn + 1;
    std::vector<int> glyphNumbers(static_cast<std::size_t>(columns * (lastRow - firstRow + 1)), pcf::noGlyph);
    for (std::size_t number = 0; number < glyphs.size(); ++number) {
        const int row = static_cast<int>(glyphs[number].codepoint >> 8);
        const int column = static_cast<int>(glyphs[number].codepoint & 0xFF);
        // For codepoints 0x41 and 0x142 the grid has 2 columns and 2 rows, and 0x142 lands at (1 -
        // 0) * 2 + 1 = 3, with entries 1 and 2 left as noGlyph. The fault writes the glyph count,
        // one past the highest valid number.
        glyphNumbers[static_cast<std::size_t>((row - firstRow) * columns + column - firstColumn)] =
            fault == PcfFileFault::glyphNumberTooLarge ? static_cast<int>(glyphs.size()) : static_cast<int>(number);
    }
    table.number16(firstColumn);
    table.number16(lastColumn);
    table.number16(firstRow);
    table.number16(lastRow);
    // The default character.
    table.number16(0);
    for (const int number : glyphNumbers) {
        table.number16(number);
    }
    return table;
}

TableWriter acceleratorsTable(std::uint32_t variant, int fontAscent, int fontDescent, const PcfFileLayout& layout)
{
    TableWriter table(layoutBits(layout) | variant, layout.mostSignificantByteFirst);
    for (int flag = 0; flag < 8; ++flag) {
        table.byte(0);
    }
    table.number32(fontAscent);
    table.number32(fontDescent);
    table.number32(0);
    // The smallest and largest bounds, and the same pair again for the ink in the variant that has
    // it.
    const int boundsCount = variant == pcf::acceleratorsWithInkBoundsVariant ? 4 : 2;
    for (int bounds = 0; bounds < boundsCount; ++bounds) {
        table.metrics(GlyphMetrics{});
    }
    return table;
}

// The directory is least significant byte first in any layout, so it does not go through
// TableWriter.
void appendLeastSignificantFirst(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
    }
}

} // namespace

std::vector<std::uint8_t> makePcfFile(const std::vector<PcfTestGlyph>& glyphs, int fontAscent, int fontDescent,
                                      const PcfFileLayout& layout, PcfFileFault fault)
{
    struct Table {
        std::uint32_t type = 0;
        TableWriter writer;
    };
    std::vector<Table> tables;
    if (layout.bdfAccelerators) {
        // The plain table gets an ascent one too large, say 13 for 12, so a reader that prefers it
        // to the BDF accelerators gives itself away.
        tables.push_back(
            {pcf::acceleratorsTable, acceleratorsTable(pcf::defaultVariant, fontAscent + 1, fontDescent, layout)});
        tables.push_back({pcf::bdfAcceleratorsTable,
                          acceleratorsTable(pcf::acceleratorsWithInkBoundsVariant, fontAscent, fontDescent, layout)});
    } else {
        tables.push_back(
            {pcf::acceleratorsTable, acceleratorsTable(pcf::defaultVariant, fontAscent, fontDescent, layout)});
    }
    tables.push_back({pcf::metricsTable, metricsTable(glyphs, layout, fault)});
    if (fault != PcfFileFault::missingEncodings) {
        tables.push_back({pcf::encodingsTable, encodingsTable(glyphs, layout, fault)});
    }
    // Last, so that cutting the file short damages only the bitmaps.
    tables.push_back({pcf::bitmapsTable, bitmapsTable(glyphs, layout, fault)});

    std::vector<std::uint8_t> file(pcf::signature.begin(), pcf::signature.end());
    appendLeastSignificantFirst(file, static_cast<std::uint32_t>(tables.size()));
    // The first table follows the header and the whole directory, so the number of tables must be
    // settled by now.
    std::size_t offset = pcf::headerBytes + pcf::tableEntryBytes * tables.size();
    std::size_t bitmapsOffset = 0;
    for (Table& table : tables) {
        // Tables start on four-byte boundaries, as the font tools write them.
        table.writer.bytes().resize((table.writer.bytes().size() + 3) / 4 * 4, 0);
        std::uint32_t listedFormat = table.writer.format();
        if (fault == PcfFileFault::formatDiffersFromContents && table.type == pcf::metricsTable) {
            // Flips the variant in the directory alone; the format word at the start of the table
            // keeps the true one.
            listedFormat ^= pcf::compressedMetricsVariant;
        }
        if (table.type == pcf::bitmapsTable) {
            bitmapsOffset = offset;
        }
        appendLeastSignificantFirst(file, table.type);
        appendLeastSignificantFirst(file, listedFormat);
        appendLeastSignificantFirst(file, static_cast<std::uint32_t>(table.writer.bytes().size()));
        appendLeastSignificantFirst(file, static_cast<std::uint32_t>(offset));
        // Counts the padded size, and holds good because the next loop appends the tables in this
        // same order.
        offset += table.writer.bytes().size();
    }
    for (Table& table : tables) {
        file.insert(file.end(), table.writer.bytes().begin(), table.writer.bytes().end());
    }
    if (fault == PcfFileFault::badSignature) {
        file[1] = 'F';
    }
    if (fault == PcfFileFault::truncatedBitmaps) {
        // Keeps the format word, the glyph count and the first offset of the bitmaps table, 4
        // bytes each.
        file.resize(bitmapsOffset + 12);
    }
    return file;
}

} // namespace biorhythm
