#!/usr/bin/python3
"""Writes the Windows icon of the window program from the PNG icons.

    make-icon.py OUTPUT.ico ICON.png ...

Each PNG becomes one image of the .ico, pixel for pixel: those below 256
pixels as 32-bit bitmaps with an alpha channel, which every Windows since
XP draws, and the 256-pixel one as PNG, as Explorer's large views expect.
Needs Pillow (python3-pil).
"""

import io
import struct
import sys

from PIL import Image

PNG_FROM_SIDE = 256


def bitmap_image(picture):
    """A DIB as .ico files hold it: the header with twice the height, the
    rows bottom up in BGRA, then an AND mask of zeros (the alpha decides)."""
    rgba = picture.convert("RGBA")
    width, height = rgba.size
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = rgba.transpose(Image.Transpose.FLIP_TOP_BOTTOM).tobytes("raw", "BGRA")
    mask_row_bytes = ((width + 31) // 32) * 4
    return header + pixels + bytes(mask_row_bytes * height)


def png_image(picture):
    packed = io.BytesIO()
    picture.convert("RGBA").save(packed, "PNG", optimize=True)
    return packed.getvalue()


def icon_file(pictures):
    images = []
    for picture in sorted(pictures, key=lambda one: one.size[0]):
        width, height = picture.size
        if width != height or width > 256:
            raise ValueError(f"an icon is square and at most 256 pixels wide, not {width} x {height}")
        data = png_image(picture) if width >= PNG_FROM_SIDE else bitmap_image(picture)
        images.append((width, data))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = []
    for side, data in images:
        # A side of 256 is written as 0.
        entries.append(struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(data), offset))
        offset += len(data)
    return directory + b"".join(entries) + b"".join(data for _, data in images)


def main(arguments):
    if len(arguments) < 2:
        print("usage: make-icon.py OUTPUT.ico ICON.png ...", file=sys.stderr)
        return 2
    output, sources = arguments[0], arguments[1:]
    try:
        pictures = [Image.open(source) for source in sources]
        data = icon_file(pictures)
    except (OSError, ValueError) as error:
        print(f"make-icon.py: {error}", file=sys.stderr)
        return 1
    with open(output, "wb") as icon:
        icon.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
