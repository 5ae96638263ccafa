"""Contrast ratios by WCAG 2's relative luminance, worked out here from the
formula alone, so that the tests of the program's palettes do not take the
program's word for them."""


def _linear(channel):
    value = channel / 255
    return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4


def luminance(colour):
    """The relative luminance of 0xRRGGBB."""
    red, green, blue = (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF
    return 0.2126 * _linear(red) + 0.7152 * _linear(green) + 0.0722 * _linear(blue)


def ratio(first, second):
    """The contrast ratio of two colours, from 1 to 21."""
    lighter, darker = sorted((luminance(first) + 0.05, luminance(second) + 0.05), reverse=True)
    return lighter / darker


def faults(colours, background, least=4.5):
    """The colours of a palette, after its first (the background), that fall
    short of `least` against the background, or repeat another: each as a
    line that names it."""
    found = []
    for number, colour in enumerate(colours[1:16], start=1):
        if ratio(colour, background) < least:
            found.append(f"colour {number} #{colour:06X} is {ratio(colour, background):.2f} : 1 "
                         f"against #{background:06X}")
        if colour in colours[1:number]:
            found.append(f"colour {number} #{colour:06X} repeats colour {colours.index(colour, 1)}")
    return found
