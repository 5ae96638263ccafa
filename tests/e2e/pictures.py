"""Screens as the headless renderer writes them, window captures as xwd
writes them, and the comparison of the two.

The window shows the 640 x 350 screen stretched to 4:3 and letterboxed in
its client area: a sharp whole-number enlargement, then one smooth step that
only shrinks. An output pixel that lies wholly inside one screen pixel must
therefore show exactly that pixel's colour; only a pixel that straddles the
line between two screen pixels may be a blend of the two.

Pillow decodes the PNG files and NumPy holds the pixels: a capture is a
height x width array of 0xRRGGBB values, a screen one of palette indices.
"""

import io
import re
import struct
from dataclasses import dataclass

import numpy
from PIL import Image

SCREEN_WIDTH = 640
SCREEN_HEIGHT = 350
SHAPE_WIDTH = 4
SHAPE_HEIGHT = 3
# Shrinking blends neighbours into each other, which can move the edge of
# the lit part by a pixel either way.
SHRUNK_BOUNDS_SLACK = 2
# A mix may be rounded a step or two past the colours it mixes.
BLEND_SLACK = 2
# Besides one output row inside each screen row, every so many rows are
# compared as well, those across the line between two screen rows included.
ROW_SAMPLE_STEP = 4

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PALETTE_TYPE = 3
RGB_TYPE = 2
RGBA_TYPE = 6


@dataclass(eq=False)
class IndexedScreen:
    """A palette image: a height x width array of palette indices, and the
    palette as a list of 0xRRGGBB."""

    width: int
    height: int
    indices: numpy.ndarray
    palette: list

    def index(self, x, y):
        return int(self.indices[y, x])

    def colour(self, x, y):
        return self.palette[self.index(x, y)]

    def colours(self):
        """The screen as a height x width array of 0xRRGGBB."""
        return numpy.asarray(self.palette, dtype=numpy.uint32)[self.indices]

    def same_as(self, other):
        """The same size, palette and index of every pixel."""
        return ((self.width, self.height, self.palette) == (other.width, other.height, other.palette)
                and numpy.array_equal(self.indices, other.indices))


@dataclass(eq=False)
class Capture:
    """A window's pixels: a height x width array of 0xRRGGBB."""

    width: int
    height: int
    pixels: numpy.ndarray

    def colour(self, x, y):
        return int(self.pixels[y, x])


def _packed(channels):
    return (channels[0] << 16) | (channels[1] << 8) | channels[2]


def packed_colours(rgb):
    """An array of channels, a last axis of 3, as 0xRRGGBB values."""
    rgb = rgb.astype(numpy.uint32)
    return (rgb[..., 0] << 16) | (rgb[..., 1] << 8) | rgb[..., 2]


def _channels(colour):
    return (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF


def _channel_array(colours):
    """0xRRGGBB values as an array of their channels, a last axis of 3."""
    colours = numpy.asarray(colours, dtype=numpy.int32)
    return numpy.stack([(colours >> 16) & 0xFF, (colours >> 8) & 0xFF, colours & 0xFF], axis=-1)


def _png_header_of(data, name):
    """Width, height, bit depth, colour type and interlace method of a PNG
    file's bytes; the header is always the file's first chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError(f"{name}: not a PNG file")
    width, height, bit_depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    return width, height, bit_depth, colour_type, interlace


def _read_bytes(path):
    with open(path, "rb") as stream:
        return stream.read()


def _decoded(data):
    picture = Image.open(io.BytesIO(data), formats=["PNG"])
    picture.load()
    return picture


def png_header(path):
    """Width, height, bit depth and colour type of a PNG file."""
    return _png_header_of(_read_bytes(path), path)[:4]


def read_indexed_png(path):
    """Reads a non-interlaced palette PNG of bit depth 1, 2, 4 or 8."""
    data = _read_bytes(path)
    width, height, bit_depth, colour_type, interlace = _png_header_of(data, path)
    if colour_type != PALETTE_TYPE or interlace != 0 or bit_depth not in (1, 2, 4, 8):
        raise ValueError(f"{path}: not a plain palette PNG")
    picture = _decoded(data)
    # The palette exactly as the file's PLTE chunk holds it, however many
    # entries that is.
    palette_mode, palette_bytes = picture.palette.getdata()
    if palette_mode != "RGB":
        raise ValueError(f"{path}: a palette of {palette_mode}, not RGB")
    channels = numpy.frombuffer(palette_bytes, dtype=numpy.uint8).reshape(-1, 3)
    palette = packed_colours(channels).tolist()
    indices = numpy.asarray(picture, dtype=numpy.uint8)
    return IndexedScreen(width, height, indices, palette)


def read_rgb_png(source, alpha_allowed=False):
    """Reads a non-interlaced 8-bit RGB PNG (RGBA too with alpha_allowed,
    the alpha left out) from a path or from the file's bytes, as a Capture."""
    data, name = (bytes(source), "the PNG data") if isinstance(source, (bytes, bytearray)) else (
        _read_bytes(source), source)
    width, height, bit_depth, colour_type, interlace = _png_header_of(data, name)
    allowed = (RGB_TYPE, RGBA_TYPE) if alpha_allowed else (RGB_TYPE,)
    if colour_type not in allowed or bit_depth != 8 or interlace != 0:
        kinds = "8-bit RGB or RGBA" if alpha_allowed else "8-bit RGB"
        raise ValueError(f"{name}: not a plain {kinds} PNG")
    rgb = numpy.asarray(_decoded(data))[..., :3]
    return Capture(width, height, packed_colours(rgb))


def channel_from_bits(value, bits):
    """A channel of `bits` bits as 8 bits, its largest value 255; value may
    be a whole number or an array of them."""
    if bits >= 8:
        return value >> (bits - 8)
    largest = (1 << bits) - 1
    return (value * 255 + largest // 2) // largest


def on_display_of_depth(screen, bits):
    """The screen as a display with `bits` (red, green, blue) bits a channel
    shows it, read back as read_xwd does: each 8-bit channel cut to its top
    bits, then widened again."""
    def shown(colour):
        channels = _channels(colour)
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
    if len(data) < pixels_start + height * bytes_per_line:
        raise ValueError(f"the xwd dump ends before its {height} rows of {bytes_per_line} bytes")

    lines = numpy.frombuffer(data, dtype=numpy.uint8, count=height * bytes_per_line, offset=pixels_start)
    pixel_fields = lines.reshape(height, bytes_per_line)[:, :width * pixel_bytes].reshape(height, width, pixel_bytes)
    # Byte order 0 is least significant byte first.
    significance = range(pixel_bytes) if byte_order == 0 else range(pixel_bytes - 1, -1, -1)
    values = numpy.zeros((height, width), dtype=numpy.uint32)
    for position, byte_number in enumerate(significance):
        values |= pixel_fields[..., position].astype(numpy.uint32) << (8 * byte_number)

    def shift_of(mask):
        return (mask & -mask).bit_length() - 1

    # A direct colour map may change the channels; a true colour one never
    # does. A field the map does not reach keeps its value.
    mapped = visual_class == 5 and colour_count > 0
    channels = []
    for channel, mask in enumerate((red_mask, green_mask, blue_mask)):
        shift = shift_of(mask)
        field = (values & mask) >> shift
        width_bits = (mask >> shift).bit_length()
        if mapped:
            table = [entry[channel + 1] >> 8 for entry in colour_map]
            lookup = numpy.arange(max(len(table), (mask >> shift) + 1), dtype=numpy.uint32)
            lookup[:len(table)] = table
            channels.append(lookup[field])
        else:
            channels.append(channel_from_bits(field, width_bits))
    return Capture(width, height, _packed(channels).astype(numpy.uint32))


def read_ppm(path):
    """A binary PPM (P6, 8 bits a channel), such as a frame the present shim
    kept, as a capture."""
    data = _read_bytes(path)
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if match is None:
        raise ValueError(f"{path} is not a binary PPM picture")
    width, height = int(match.group(1)), int(match.group(2))
    if len(data) - match.end() < width * height * 3:
        raise ValueError(f"{path} ends before its {width} x {height} pixels")
    rgb = numpy.frombuffer(data, dtype=numpy.uint8, count=width * height * 3, offset=match.end())
    return Capture(width, height, packed_colours(rgb.reshape(height, width, 3)))


def write_ppm(path, capture):
    """Keeps a capture for a person to look at when a test fails."""
    with open(path, "wb") as stream:
        stream.write(f"P6\n{capture.width} {capture.height}\n255\n".encode())
        stream.write(_channel_array(capture.pixels).astype(numpy.uint8).tobytes())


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
    positions = numpy.arange(shown)
    return (positions * source) // shown, ((positions + 1) * source - 1) // shown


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
    lit = capture.pixels != 0
    inside = lit[picture.y:picture.y + picture.height, picture.x:picture.x + picture.width]
    return int(numpy.count_nonzero(lit)) - int(numpy.count_nonzero(inside))


def lit_bounds(lit):
    """The smallest rectangle holding every lit pixel of a height x width
    array of truth values, or None."""
    rows = numpy.flatnonzero(lit.any(axis=1))
    columns = numpy.flatnonzero(lit.any(axis=0))
    if columns.size == 0:
        return None
    return Rectangle(int(columns[0]), int(rows[0]), int(columns[-1] - columns[0] + 1), int(rows[-1] - rows[0] + 1))


def _compare_shrunk(capture, screen, result):
    """A picture smaller than the screen cannot keep every pixel; it must
    still be all there, lit where the screen is lit, in its 4:3 place."""
    picture = result.picture
    source = lit_bounds(screen.indices != 0)
    shown = lit_bounds(capture.pixels != 0)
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


def _rows_to_check(first_rows, last_rows):
    """The output rows compared: for each screen row one that lies inside it
    (or its middle one, where none does), so that every screen pixel is
    seen, and every ROW_SAMPLE_STEP-th row besides, blended ones included."""
    chosen = {}
    for output_y, (first, last) in enumerate(zip(first_rows.tolist(), last_rows.tolist())):
        if first == last:
            chosen.setdefault(first, []).append(output_y)
    rows = {candidates[len(candidates) // 2] for candidates in chosen.values()}
    middles = (first_rows + last_rows) / 2
    for screen_y in range(int(last_rows[-1]) + 1):
        if screen_y not in chosen:
            rows.add(int(numpy.argmin(numpy.abs(middles - screen_y))))
    rows.update(range(0, len(first_rows), ROW_SAMPLE_STEP))
    return numpy.array(sorted(rows))


def compare(capture, screen, first_fault_only=False):
    """Compares a window capture with the screen it should show: the border
    black; an output pixel that lies wholly inside one screen pixel exactly
    that pixel's colour; one across the line between screen pixels a mix of
    theirs, each channel within their range. Every screen pixel is checked
    in one output row at least, and a sample of the others besides.
    A picture too small to hold every screen pixel is checked for its place
    only: the lit part of the screen must fill the same part of it, to within
    a pixel or two.

    With first_fault_only a lit border ends the comparison there, the
    picture itself not compared: a wait that captures again and again until
    the window is drawn learns soonest that it is not there yet."""
    picture = letterbox(capture.width, capture.height)
    result = Comparison(picture)
    result.border_lit = _count_lit_border(capture, picture)
    if first_fault_only and result.border_lit:
        return result
    if picture.width < screen.width or picture.height < screen.height:
        return _compare_shrunk(capture, screen, result)

    first_columns, last_columns = _owners(picture.width, screen.width)
    first_rows, last_rows = _owners(picture.height, screen.height)
    checked_rows = _rows_to_check(first_rows, last_rows)
    top, bottom = first_rows[checked_rows], last_rows[checked_rows]
    got = capture.pixels[picture.y + checked_rows, picture.x:picture.x + picture.width]

    # The picture at least as large as the screen, an output pixel spans one
    # or two screen pixels each way: the four corners of its span are all it
    # covers.
    screen_channels = _channel_array(screen.colours())
    corners = numpy.stack([screen_channels[rows][:, columns] for rows in (top, bottom)
                           for columns in (first_columns, last_columns)])
    lowest, highest = corners.min(axis=0), corners.max(axis=0)
    sharp = (top == bottom)[:, None] & (first_columns == last_columns)[None, :]

    expected = packed_colours(lowest)
    sharp_wrong = sharp & (got != expected)
    got_channels = _channel_array(got)
    blended_wrong = ~sharp & ((got_channels < lowest - BLEND_SLACK) | (got_channels > highest + BLEND_SLACK)).any(axis=2)

    result.sharp_checked = int(numpy.count_nonzero(sharp))
    result.sharp_mismatches = int(numpy.count_nonzero(sharp_wrong))
    result.blended_checked = int(sharp.size - result.sharp_checked)
    result.blended_mismatches = int(numpy.count_nonzero(blended_wrong))
    # The first fault in reading order: row by row from the top, each from
    # the left.
    if result.sharp_mismatches:
        row, column = numpy.argwhere(sharp_wrong)[0]
        result.first_sharp_mismatch = (picture.x + int(column), picture.y + int(checked_rows[row]),
                                       int(expected[row, column]), int(got[row, column]))
    if result.blended_mismatches:
        row, column = numpy.argwhere(blended_wrong)[0]
        result.first_blended_mismatch = (picture.x + int(column), picture.y + int(checked_rows[row]),
                                         int(packed_colours(lowest[row, column])),
                                         int(packed_colours(highest[row, column])), int(got[row, column]))
    return result
