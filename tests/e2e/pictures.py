"""Screens as the headless renderer writes them, window captures as xwd
writes them, and the comparison of the two.

The window shows the 640 x 350 screen stretched to 4:3 and letterboxed in
its client area: a sharp whole-number enlargement, then one smooth step that
only shrinks. An output pixel that lies wholly inside one screen pixel must
therefore show exactly that pixel's colour; only a pixel that straddles the
line between two screen pixels may be a blend of the two.
"""

import re
import struct
import zlib
from dataclasses import dataclass

SCREEN_WIDTH = 640
SCREEN_HEIGHT = 350
SHAPE_WIDTH = 4
SHAPE_HEIGHT = 3
# Shrinking mixes neighbours, which can move the edge of the lit part by a
# pixel either way.
SHRUNK_BOUNDS_SLACK = 2
# A mix may be rounded a step or two past the colours it mixes.
BLEND_SLACK = 2
# Besides one output row inside each screen row, every so many rows are
# compared as well, those across the line between two screen rows included.
ROW_SAMPLE_STEP = 4
# Shrinking blends neighbours into each other, which can move the edge of
# the lit part by a pixel either way.
SHRUNK_BOUNDS_SLACK = 2


@dataclass
class IndexedScreen:
    """A palette image: one palette index per pixel, rows from the top, and
    the palette as 0xRRGGBB."""

    width: int
    height: int
    indices: bytes
    palette: list

    def index(self, x, y):
        return self.indices[y * self.width + x]

    def colour(self, x, y):
        return self.palette[self.index(x, y)]


@dataclass
class Capture:
    """A window's pixels as 0xRRGGBB, rows from the top."""

    width: int
    height: int
    rows: list  # one list of ints per row

    def colour(self, x, y):
        return self.rows[y][x]


def _png_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    position = 8
    while position < len(data):
        (length,) = struct.unpack(">I", data[position:position + 4])
        kind = data[position + 4:position + 8]
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def _paeth(left, above, upper_left):
    estimate = left + above - upper_left
    to_left = abs(estimate - left)
    to_above = abs(estimate - above)
    to_upper_left = abs(estimate - upper_left)
    if to_left <= to_above and to_left <= to_upper_left:
        return left
    if to_above <= to_upper_left:
        return above
    return upper_left


def _unfilter(raw, row_bytes, height, pixel_bytes):
    rows = []
    previous = bytearray(row_bytes)
    position = 0
    for _ in range(height):
        filter_type = raw[position]
        line = bytearray(raw[position + 1:position + 1 + row_bytes])
        position += 1 + row_bytes
        for i in range(row_bytes):
            left = line[i - pixel_bytes] if i >= pixel_bytes else 0
            above = previous[i]
            upper_left = previous[i - pixel_bytes] if i >= pixel_bytes else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 0xFF
            elif filter_type == 2:
                line[i] = (line[i] + above) & 0xFF
            elif filter_type == 3:
                line[i] = (line[i] + (left + above) // 2) & 0xFF
            elif filter_type == 4:
                line[i] = (line[i] + _paeth(left, above, upper_left)) & 0xFF
            elif filter_type != 0:
                raise ValueError(f"unknown PNG filter {filter_type}")
        rows.append(bytes(line))
        previous = line
    return rows


def read_indexed_png(path):
    """Reads a non-interlaced palette PNG of bit depth 1, 2, 4 or 8."""
    with open(path, "rb") as stream:
        data = stream.read()
    header = None
    palette = []
    compressed = bytearray()
    for kind, body in _png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [(body[i] << 16) | (body[i + 1] << 8) | body[i + 2] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        raise ValueError(f"{path}: no PNG header")
    width, height, bit_depth, colour_type, _, _, interlace = header
    if colour_type != 3 or interlace != 0 or bit_depth not in (1, 2, 4, 8):
        raise ValueError(f"{path}: not a plain palette PNG")
    row_bytes = (width * bit_depth + 7) // 8
    rows = _unfilter(zlib.decompress(bytes(compressed)), row_bytes, height, 1)
    per_byte = 8 // bit_depth
    mask = (1 << bit_depth) - 1
    indices = bytearray()
    for line in rows:
        for x in range(width):
            byte = line[x // per_byte]
            shift = 8 - bit_depth * (x % per_byte + 1)
            indices.append((byte >> shift) & mask)
    return IndexedScreen(width, height, bytes(indices), palette)


def _channel_table(colour_map, shift):
    """For DirectColor and PseudoColor windows: pixel field to 8-bit channel."""
    return [entry[shift] >> 8 for entry in colour_map]


def channel_from_bits(value, bits):
    """A channel of `bits` bits as 8 bits, its largest value 255."""
    if bits >= 8:
        return value >> (bits - 8)
    largest = (1 << bits) - 1
    return (value * 255 + largest // 2) // largest


def on_display_of_depth(screen, bits):
    """The screen as a display with `bits` (red, green, blue) bits a channel
    shows it, read back as read_xwd does: each 8-bit channel cut to its top
    bits, then widened again."""
    def shown(colour):
        channels = [(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF]
        return _packed([channel_from_bits(channels[c] >> (8 - bits[c]), bits[c]) for c in range(3)])
    return IndexedScreen(screen.width, screen.height, screen.indices, [shown(colour) for colour in screen.palette])


def read_xwd(data):
    """Decodes the ZPixmap dump that `xwd -id WINDOW` writes, at 16, 24 or
    32 bits per pixel, into 0xRRGGBB values; a channel of fewer than 8 bits
    is widened as channel_from_bits does."""
    fields = struct.unpack(">25I", data[:100])
    (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _, _, bits_per_pixel,
     bytes_per_line, visual_class, red_mask, green_mask, blue_mask, _, _, colour_count) = fields[:20]
    if pixmap_format != 2 or bits_per_pixel not in (16, 24, 32):
        raise ValueError(f"unexpected xwd format {pixmap_format}, {bits_per_pixel} bits per pixel")
    colour_map = [struct.unpack(">IHHHBB", data[header_size + 12 * i:header_size + 12 * (i + 1)])
                  for i in range(colour_count)]
    pixels_start = header_size + 12 * colour_count
    pixel_bytes = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift_of(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift_of(red_mask), shift_of(green_mask), shift_of(blue_mask)]
    masks = [red_mask, green_mask, blue_mask]
    widths = [(masks[c] >> shifts[c]).bit_length() for c in range(3)]
    # A direct colour map may change the channels; a true colour one never does.
    mapped = visual_class == 5 and colour_count > 0
    tables = [_channel_table(colour_map, channel + 1) for channel in range(3)] if mapped else None
    identity = (red_mask, green_mask, blue_mask) == (0xFF0000, 0xFF00, 0xFF) and (
        not mapped or all(table == list(range(len(table))) for table in tables))

    rows = []
    for y in range(height):
        start = pixels_start + y * bytes_per_line
        line = data[start:start + width * pixel_bytes]
        if pixel_bytes == 4 and order == "little":
            values = memoryview(line).cast("I").tolist()
        else:
            values = [int.from_bytes(line[i:i + pixel_bytes], order) for i in range(0, len(line), pixel_bytes)]
        if identity:
            rows.append([value & 0xFFFFFF for value in values])
            continue
        row = []
        for value in values:
            channels = [(value & masks[c]) >> shifts[c] for c in range(3)]
            if tables is not None:
                channels = [tables[c][channels[c]] if channels[c] < len(tables[c]) else channels[c]
                            for c in range(3)]
            else:
                channels = [channel_from_bits(channels[c], widths[c]) for c in range(3)]
            row.append((channels[0] << 16) | (channels[1] << 8) | channels[2])
        rows.append(row)
    return Capture(width, height, rows)


def read_ppm(path):
    """A binary PPM (P6, 8 bits a channel), such as a frame the present shim
    kept, as a capture."""
    with open(path, "rb") as stream:
        data = stream.read()
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if match is None:
        raise ValueError(f"{path} is not a binary PPM picture")
    width, height = int(match.group(1)), int(match.group(2))
    body = data[match.end():]
    rows = []
    for y in range(height):
        line = body[y * width * 3:(y + 1) * width * 3]
        rows.append([(line[i] << 16) | (line[i + 1] << 8) | line[i + 2] for i in range(0, len(line), 3)])
    return Capture(width, height, rows)


def write_ppm(path, capture):
    """Keeps a capture for a person to look at when a test fails."""
    with open(path, "wb") as stream:
        stream.write(f"P6\n{capture.width} {capture.height}\n255\n".encode())
        for row in capture.rows:
            stream.write(b"".join(value.to_bytes(3, "big") for value in row))


@dataclass(frozen=True)
class Rectangle:
    x: int
    y: int
    width: int
    height: int


def letterbox(width, height):
    """The largest 4:3 rectangle in width x height, centred; sides rounded to
    the nearest pixel."""
    if width * SHAPE_HEIGHT > height * SHAPE_WIDTH:
        shown_width = (height * SHAPE_WIDTH + SHAPE_HEIGHT // 2) // SHAPE_HEIGHT
        shown_height = height
    else:
        shown_width = width
        shown_height = (width * SHAPE_HEIGHT + SHAPE_WIDTH // 2) // SHAPE_WIDTH
    return Rectangle((width - shown_width) // 2, (height - shown_height) // 2, shown_width, shown_height)


def _owners(shown, source):
    """For each output pixel along a side `shown` pixels long, the first and
    last screen pixel its span covers: the same one where it lies wholly
    inside one screen pixel."""
    return [((position * source) // shown, ((position + 1) * source - 1) // shown) for position in range(shown)]


def _channels(colour):
    return (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF


def _packed(channels):
    return (channels[0] << 16) | (channels[1] << 8) | channels[2]


@dataclass
class Comparison:
    picture: Rectangle
    sharp_checked: int = 0  # output pixels wholly inside one screen pixel
    sharp_mismatches: int = 0  # ... that do not show exactly its colour
    first_sharp_mismatch: tuple = None  # (x, y, expected, got)
    blended_checked: int = 0  # output pixels across the line between screen pixels
    blended_mismatches: int = 0  # ... whose colour is no mix of those pixels
    first_blended_mismatch: tuple = None  # (x, y, lowest, highest, got)
    border_lit: int = 0  # pixels outside the picture that are not black
    # Only for a picture smaller than the screen: how far, in output pixels,
    # the lit part stands from where it belongs (None: nothing is lit where
    # something should be, or the reverse).
    shrunk_bounds_error: int = 0
    shrunk_bounds: tuple = None

    @property
    def matches(self):
        return (self.sharp_mismatches == 0 and self.blended_mismatches == 0 and self.border_lit == 0
                and self.shrunk_bounds_error is not None and self.shrunk_bounds_error <= SHRUNK_BOUNDS_SLACK)

    def describe(self):
        lines = [f"picture {self.picture.width} x {self.picture.height} at ({self.picture.x}, {self.picture.y})"]
        if self.sharp_mismatches:
            x, y, expected, got = self.first_sharp_mismatch
            lines.append(f"{self.sharp_mismatches} of {self.sharp_checked} unblended pixels differ, "
                         f"first at ({x}, {y}): expected {expected:06x}, got {got:06x}")
        if self.blended_mismatches:
            x, y, lowest, highest, got = self.first_blended_mismatch
            lines.append(f"{self.blended_mismatches} of {self.blended_checked} blended pixels are no mix of "
                         f"their screen pixels, first at ({x}, {y}): {got:06x} outside {lowest:06x} to "
                         f"{highest:06x}")
        if self.shrunk_bounds_error is None or self.shrunk_bounds_error > SHRUNK_BOUNDS_SLACK:
            lines.append(f"the lit part of the shrunk picture stands {self.shrunk_bounds_error} pixels "
                         f"from its place (expected, shown): {self.shrunk_bounds}")
        if self.border_lit:
            lines.append(f"{self.border_lit} pixels of the black border are lit")
        return "; ".join(lines)


def _count_lit_border(capture, picture):
    lit = 0
    for y, row in enumerate(capture.rows):
        if picture.y <= y < picture.y + picture.height:
            lit += sum(1 for value in row[:picture.x] if value != 0)
            lit += sum(1 for value in row[picture.x + picture.width:] if value != 0)
        else:
            lit += sum(1 for value in row if value != 0)
    return lit


def lit_bounds(width, height, lit):
    """The smallest rectangle holding every (x, y) for which lit(x, y), or
    None."""
    columns = [x for x in range(width) if any(lit(x, y) for y in range(height))]
    rows = [y for y in range(height) if any(lit(x, y) for x in range(width))]
    if not columns:
        return None
    return Rectangle(columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1)


def _compare_shrunk(capture, screen, result):
    """A picture smaller than the screen cannot keep every pixel; it must
    still be all there, lit where the screen is lit, in its 4:3 place."""
    picture = result.picture
    source = lit_bounds(screen.width, screen.height, lambda x, y: screen.index(x, y) != 0)
    shown = lit_bounds(capture.width, capture.height, lambda x, y: capture.rows[y][x] != 0)
    if source is None or shown is None:
        result.shrunk_bounds_error = 0 if source == shown else None
        return result
    expected = Rectangle(picture.x + source.x * picture.width // screen.width,
                         picture.y + source.y * picture.height // screen.height,
                         -(-source.width * picture.width // screen.width),
                         -(-source.height * picture.height // screen.height))
    result.shrunk_bounds_error = max(abs(expected.x - shown.x), abs(expected.y - shown.y),
                                     abs(expected.x + expected.width - shown.x - shown.width),
                                     abs(expected.y + expected.height - shown.y - shown.height))
    result.shrunk_bounds = (expected, shown)
    return result


def _rows_to_check(row_owners):
    """The output rows compared: for each screen row one that lies inside it
    (or its middle one, where none does), so that every screen pixel is
    seen, and every ROW_SAMPLE_STEP-th row besides, blended ones included."""
    chosen = {}
    for output_y, (first, last) in enumerate(row_owners):
        if first == last:
            chosen.setdefault(first, []).append(output_y)
    rows = {candidates[len(candidates) // 2] for candidates in chosen.values()}
    for screen_y in range(row_owners[-1][1] + 1):
        if screen_y not in chosen:
            rows.add(min(range(len(row_owners)), key=lambda y: abs(sum(row_owners[y]) / 2 - screen_y)))
    rows.update(range(0, len(row_owners), ROW_SAMPLE_STEP))
    return sorted(rows)


class _MixRanges:
    """The channel range of each set of palette indices, worked out once."""

    def __init__(self, palette):
        self.palette = palette
        self.known = {}

    def of(self, indices):
        found = self.known.get(indices)
        if found is None:
            covered = [_channels(self.palette[index]) for index in indices]
            found = (tuple(min(colour[i] for colour in covered) for i in range(3)),
                     tuple(max(colour[i] for colour in covered) for i in range(3)))
            self.known[indices] = found
        return found


def compare(capture, screen, first_fault_only=False):
    """Compares a window capture with the screen it should show: the border
    black; an output pixel that lies wholly inside one screen pixel exactly
    that pixel's colour; one across the line between screen pixels a mix of
    theirs, each channel within their range. Every screen pixel is checked
    in one output row at least, and a sample of the others besides.
    A picture too small to hold every screen pixel is checked for its place
    only: the lit part of the screen must fill the same part of it, to within
    a pixel or two.

    With first_fault_only the comparison ends at the first row with a fault,
    its counts then partial: a wait that captures again and again until the
    window is drawn does not go through every pixel of each picture that is
    not there yet."""
    picture = letterbox(capture.width, capture.height)
    result = Comparison(picture)
    result.border_lit = _count_lit_border(capture, picture)
    if first_fault_only and result.border_lit:
        return result
    if picture.width < screen.width or picture.height < screen.height:
        return _compare_shrunk(capture, screen, result)

    palette = screen.palette
    indices = screen.indices
    mixes = _MixRanges(palette)
    column_owners = _owners(picture.width, screen.width)
    row_owners = _owners(picture.height, screen.height)
    for output_y in _rows_to_check(row_owners):
        first_row, last_row = row_owners[output_y]
        starts = range(first_row * screen.width, (last_row + 1) * screen.width, screen.width)
        got_row = capture.rows[picture.y + output_y][picture.x:picture.x + picture.width]
        for output_x, ((first_column, last_column), got) in enumerate(zip(column_owners, got_row)):
            if first_row == last_row and first_column == last_column:
                result.sharp_checked += 1
                expected = palette[indices[starts[0] + first_column]]
                if got != expected:
                    result.sharp_mismatches += 1
                    if result.first_sharp_mismatch is None:
                        result.first_sharp_mismatch = (picture.x + output_x, picture.y + output_y, expected, got)
                continue
            result.blended_checked += 1
            lowest, highest = mixes.of(frozenset(indices[start + column] for start in starts
                                                 for column in range(first_column, last_column + 1)))
            channels = _channels(got)
            if any(channels[i] < lowest[i] - BLEND_SLACK or channels[i] > highest[i] + BLEND_SLACK
                   for i in range(3)):
                result.blended_mismatches += 1
                if result.first_blended_mismatch is None:
                    result.first_blended_mismatch = (picture.x + output_x, picture.y + output_y,
                                                     _packed(lowest), _packed(highest), got)
        if first_fault_only and (result.sharp_mismatches or result.blended_mismatches):
            return result
    return result


def png_header(path):
    """Width, height, bit depth and colour type of a PNG file."""
    with open(path, "rb") as stream:
        data = stream.read()
    for kind, body in _png_chunks(data):
        if kind == b"IHDR":
            width, height, bit_depth, colour_type = struct.unpack(">IIBB", body[:10])
            return width, height, bit_depth, colour_type
    raise ValueError(f"{path}: no PNG header")


def read_rgb_png(path):
    """Reads a non-interlaced 8-bit RGB PNG as a Capture."""
    with open(path, "rb") as stream:
        data = stream.read()
    header = None
    compressed = bytearray()
    for kind, body in _png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        raise ValueError(f"{path}: no PNG header")
    width, height, bit_depth, colour_type, _, _, interlace = header
    if colour_type != 2 or bit_depth != 8 or interlace != 0:
        raise ValueError(f"{path}: not a plain 8-bit RGB PNG")
    rows = _unfilter(zlib.decompress(bytes(compressed)), width * 3, height, 3)
    return Capture(width, height, [[int.from_bytes(line[i:i + 3], "big") for i in range(0, width * 3, 3)]
                                   for line in rows])
