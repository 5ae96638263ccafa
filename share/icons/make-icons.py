#!/usr/bin/env python3
"""Draws every icon of the program from one description: the three cycles'
curves, bold, in the colours the chart draws them in, on a plain black
ground.

Writes biorhythm.svg (the web page's favicon), biorhythm-192.png and
biorhythm-512.png (the page's manifest), biorhythm-maskable-192.png (the
same curves inside the middle 80 % of the square, for launchers that cut
their own shape) and biorhythm-NN.png, the menu icons of 16 to 256 px.
Pictures are drawn four times as large and scaled down. The page's are kept
to the four colours of the drawing, and its 512 px picture is the 256 px
one with every pixel doubled: a few bytes for the page to download, where
an icon of smooth edges would take three times as many. The menu icons keep
the scaling's soft edges, in full colour. Needs Python's Pillow;
run it by hand after the description changes, and commit the pictures.
    python3 share/icons/make-icons.py
"""

import math
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
GROUND = (0, 0, 0)
# Physical, Intellectual, Emotional: the chart's light blue, light green and
# light red (colours 9, 10 and 12), each with the cycles shown across the
# icon and the phase it starts at, chosen so that the three cross apart.
CURVES = [
    ((0x55, 0x55, 0xFF), 1.0, 0.0),
    ((0x55, 0xFF, 0x55), 0.75, 0.36),
    ((0xFF, 0x55, 0x55), 1.3, 0.62),
]
# In parts of the icon's side: the curves' span, their swing about the
# middle and their stroke.
LEFT, RIGHT = 0.16, 0.84
SWING = 0.25
STROKE = 0.065
# A maskable icon may be cut to a circle of 80 % of its side: its curves
# stand well within that.
MASKABLE_SCALE = 0.72
POINTS = 48
SVG_POINTS = 24
SUPERSAMPLING = 4
MENU_SIZES = (16, 24, 32, 48, 64, 128, 256)


def curve_points(cycles, phase, scale=1.0, count=POINTS):
    """The curve as points in parts of the side, y downwards."""
    points = []
    for step in range(count + 1):
        along = step / count
        x = LEFT + (RIGHT - LEFT) * along
        y = 0.5 - SWING * math.sin(2 * math.pi * (cycles * along + phase))
        points.append((0.5 + (x - 0.5) * scale, 0.5 + (y - 0.5) * scale))
    return points


def svg():
    """The favicon: the same curves as round-jointed lines of few points."""
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">',
             '<rect width="100" height="100"/>',
             f'<g fill="none" stroke-width="{STROKE * 100:g}" stroke-linecap="round" stroke-linejoin="round">']
    for colour, cycles, phase in CURVES:
        points = " ".join(f"{round(x * 100)},{round(y * 100)}"
                          for x, y in curve_points(cycles, phase, count=SVG_POINTS))
        parts.append(f'<polyline stroke="#{colour[0]:02x}{colour[1]:02x}{colour[2]:02x}" points="{points}"/>')
    parts.append("</g></svg>")
    return "".join(parts) + "\n"


def drawing(size, scale=1.0):
    """The icon at size x size in full colour, its edges softened."""
    large = size * SUPERSAMPLING
    canvas = Image.new("RGB", (large, large), GROUND)
    draw = ImageDraw.Draw(canvas)
    width = max(1, round(STROKE * scale * large))
    for colour, cycles, phase in CURVES:
        points = [(x * large, y * large) for x, y in curve_points(cycles, phase, scale)]
        draw.line(points, fill=colour, width=width, joint="curve")
        radius = width / 2
        for x, y in (points[0], points[-1]):
            draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=colour)
    return canvas.resize((size, size), Image.LANCZOS)


def page_picture(size, scale=1.0):
    """The drawing in its own four colours only: each pixel takes the
    nearest of them."""
    palette = Image.new("P", (1, 1))
    colours = [GROUND] + [colour for colour, _, _ in CURVES]
    palette.putpalette([level for colour in colours for level in colour] + [0, 0, 0] * (256 - len(colours)))
    return drawing(size, scale).quantize(palette=palette, dither=Image.NONE)


def main():
    with open(os.path.join(HERE, "biorhythm.svg"), "w") as stream:
        stream.write(svg())
    page_picture(192).save(os.path.join(HERE, "biorhythm-192.png"), optimize=True, bits=2)
    page_picture(256).resize((512, 512), Image.NEAREST).save(os.path.join(HERE, "biorhythm-512.png"),
                                                             optimize=True, bits=2)
    page_picture(192, MASKABLE_SCALE).save(os.path.join(HERE, "biorhythm-maskable-192.png"), optimize=True, bits=2)
    for size in MENU_SIZES:
        drawing(size).save(os.path.join(HERE, f"biorhythm-{size}.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
