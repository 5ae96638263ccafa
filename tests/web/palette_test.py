#!/usr/bin/env python3
"""The page's colours: the "High contrast" control shows the screen as
biorhythm-shot --palette high-contrast writes it, remembered for the next
visit and followed by the page's other tabs, saved so by Save PNG, and
tapped on a phone without closing its keyboard; printed, the screen is on
white, every colour dark enough to read on it. The contrast ratios are
worked out here from the pixels the page shows.

usage: palette_test.py TEST SITE_DIRECTORY BIORHYTHM_SHOT
"""

import base64
import contextlib
import os
import re
import zlib
import sys

import numpy

import webpage
from webpage import Page, check, wait_until

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import contrast  # noqa: E402
import pictures  # noqa: E402

ROAD_DAY = 542808000000
ROAD_TODAY = "03-15-1987"
ROAD = ["9-15-73"]
HIGH_CONTRAST = ["--palette", "high-contrast"]
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
PRESSED = "document.getElementById('contrast').getAttribute('aria-pressed')"
STORED = "localStorage.getItem('palette')"
ACTIVE_ELEMENT = "document.activeElement ? document.activeElement.id : null"


def rendition_faults(page, screen, background):
    """How the canvas shows the colour numbers of `screen`: one colour each,
    `background` for colour 0, each of the others at least 4.5 : 1 against
    it and none repeated. The faults found, in words."""
    shown = page.canvas_colours().reshape(screen.indices.shape)
    used = [int(number) for number in numpy.unique(screen.indices)]
    check(len(used) >= 8, f"the screen uses only colours {used}: too few to tell")
    colours = {}
    faults = []
    for number in used:
        found = numpy.unique(shown[screen.indices == number])
        if len(found) != 1:
            faults.append(f"colour {number} shows as {len(found)} colours")
            continue
        colours[number] = int(found[0])
        if number == 0 and colours[0] != background:
            faults.append(f"the background is #{colours[0]:06X}, not #{background:06X}")
        elif number != 0 and contrast.ratio(colours[number], background) < 4.5:
            faults.append(f"colour {number} #{colours[number]:06X} is "
                          f"{contrast.ratio(colours[number], background):.2f} : 1 against #{background:06X}")
    if len(set(colours.values())) != len(colours):
        faults.append(f"colour numbers share colours: {colours}")
    return faults


def high_contrast_control(server, shot, scratch):
    """The control switches the screen between the EGA colours and high
    contrast, remembers it for the next visit, and Save PNG saves what
    shows."""
    ega = webpage.xsession.render_shot(shot, scratch, "ega", today=ROAD_TODAY, arguments=ROAD)
    high = webpage.xsession.render_shot(shot, scratch, "high", today=ROAD_TODAY, arguments=ROAD,
                                        options=HIGH_CONTRAST)
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        page.wait_for_screen(ega, "the road chart in the EGA colours")
        check(page.browser.evaluate(PRESSED) == "false", "the control is pressed on a first visit")
        check(contrast.ratio(ega.palette[1], 0) < 4.5, "the EGA palette is no test of high contrast")

        page.click("contrast")
        page.wait_for_screen(high, "the road chart in high contrast")
        faults = rendition_faults(page, high, 0x000000)
        check(not faults, f"high contrast on the page: {faults}")
        check(page.browser.evaluate(PRESSED) == "true", "the control does not show that it is pressed")
        check(page.browser.evaluate(STORED) == "high-contrast",
              f"the page keeps {page.browser.evaluate(STORED)!r} for the palette")

        page.click("save")
        done = page.browser.wait_for_event("Browser.downloadProgress",
                                           accept=lambda event: event.get("state") in ("completed", "canceled"))
        check(done["state"] == "completed", f"the download ended {done['state']}")
        (saved,) = os.listdir(page.browser.downloads)
        check(pictures.read_indexed_png(os.path.join(page.browser.downloads, saved)).same_as(high),
              "the saved picture is not biorhythm-shot's in high contrast")

        # The next visit, and a new chart on it, come in high contrast.
        page.open("?9-15-73")
        page.wait_for_screen(high, "the next visit's chart in high contrast")
        page.type(r"y3-20-1987\r")
        page.wait_for_screen(webpage.xsession.render_shot(
            shot, scratch, "high-second", keys=r"y3-20-1987\r", today=ROAD_TODAY, arguments=ROAD,
            options=HIGH_CONTRAST), "a second chart in high contrast")

        page.click("contrast")
        page.wait_for_screen(webpage.xsession.render_shot(
            shot, scratch, "ega-second", keys=r"y3-20-1987\r", today=ROAD_TODAY, arguments=ROAD),
            "the second chart in the EGA colours again")
        check(page.browser.evaluate(STORED) is None, "the page still keeps a palette")
        page.open("?9-15-73")
        page.wait_for_screen(ega, "the next visit's chart in the EGA colours")
        check(page.script_errors() == [], f"the page reported errors: {page.script_errors()}")


@contextlib.contextmanager
def second_tab(page, address):
    """Another tab of the same browser on `address`, on the same day: within
    the block the page's calls go to it."""
    browser = page.browser
    first = browser.session
    target = browser.call("Target.createTarget", url="about:blank", session=False)["targetId"]
    browser.session = browser.call("Target.attachToTarget", targetId=target, flatten=True,
                                   session=False)["sessionId"]
    try:
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=webpage.fixed_clock_script(ROAD_DAY))
        browser.call("Page.navigate", url=address)
        yield
    finally:
        browser.session = first
        browser.call("Target.closeTarget", targetId=target, session=False)


def every_tab_follows(server, shot, scratch):
    """A choice made in one tab shows in the page's other tabs at once."""
    ega = webpage.xsession.render_shot(shot, scratch, "ega", today=ROAD_TODAY, arguments=ROAD)
    high = webpage.xsession.render_shot(shot, scratch, "high", today=ROAD_TODAY, arguments=ROAD,
                                        options=HIGH_CONTRAST)
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        page.wait_for_screen(ega, "the first tab's chart")
        with second_tab(page, server.url("index.html?9-15-73")):
            page.wait_for_screen(ega, "the second tab's chart")
            page.click("contrast")
            page.wait_for_screen(high, "the second tab's chart in high contrast")
        page.wait_for_screen(high, "the first tab's chart, switched in the second")
        check(page.browser.evaluate(PRESSED) == "true", "the first tab's control does not follow")


def tapped_on_a_phone(server, shot, scratch):
    """A tap on the control leaves the focus, and so the on-screen
    keyboard, on the page's input; the keys typed next all arrive."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
        page.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=ROAD), "the road chart")
        page.browser.evaluate("document.getElementById('keyboard').focus()")
        box = page.browser.evaluate(
            "(() => { const r = document.getElementById('contrast').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        check(box[2] >= 44 and box[3] >= 44, f"the control is {box[2]} x {box[3]} CSS px on a phone")
        point = {"x": box[0] + box[2] / 2, "y": box[1] + box[3] / 2}
        page.browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        page.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        check(wait_until(lambda: page.browser.evaluate(PRESSED) == "true", 20), "the tap did not press the control")
        check(page.browser.evaluate(ACTIVE_ELEMENT) == "keyboard",
              f"after the tap the focus is on {page.browser.evaluate(ACTIVE_ELEMENT)!r}")
        for character in "y3-20-1987":
            page.browser.call("Input.insertText", text=character)
        page.browser.evaluate("document.getElementById('keyboard').dispatchEvent(new InputEvent('beforeinput',"
                              " { inputType: 'insertLineBreak', bubbles: true, cancelable: true }))")
        page.wait_for_screen(page.expected("high-second", keys=r"y3-20-1987\r", today=ROAD_TODAY, arguments=ROAD,
                                           options=HIGH_CONTRAST), "the keys typed after the tap")


def printed_screen(pdf):
    """The screen's picture in a PDF Chromium printed: its one 640 x 350
    image, 8-bit RGB in a deflate stream, as 0xRRGGBB; None when there is
    no such image."""
    for found in re.finditer(rb"<<((?:(?!>>).)*?/Subtype\s*/Image(?:(?!>>).)*)>>\s*stream\r?\n", pdf, re.S):
        dictionary = found.group(1)
        size = (re.search(rb"/Width (\d+)", dictionary), re.search(rb"/Height (\d+)", dictionary))
        length = re.search(rb"/Length (\d+)", dictionary)
        if (not all(size) or not length or b"/FlateDecode" not in dictionary
                or (int(size[0].group(1)), int(size[1].group(1))) != (webpage.SCREEN_WIDTH, webpage.SCREEN_HEIGHT)):
            continue
        data = zlib.decompress(pdf[found.end():found.end() + int(length.group(1))])
        channels = numpy.frombuffer(data, dtype=numpy.uint8).reshape(-1, 3).astype(numpy.uint32)
        return pictures.packed_colours(channels)
    return None


# Notes, in the page, what the canvas holds when the browser is about to
# print, after the page's own handlers have drawn for it.
NOTE_PRINTED = """window.addEventListener('beforeprint', () => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const colours = new Uint32Array(canvas.width * canvas.height);
  for (let index = 0; index < colours.length; index++) {
    colours[index] = (data[index * 4] << 16) | (data[index * 4 + 1] << 8) | data[index * 4 + 2];
  }
  window.printedColours = Array.from(colours);
});"""


def printed(server, shot, scratch):
    """Printed, the screen is on white, each colour number in one colour at
    least 4.5 : 1 against it, in either palette; the screen comes back in
    its own colours after."""
    ega = webpage.xsession.render_shot(shot, scratch, "ega", today=ROAD_TODAY, arguments=ROAD)
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        page.wait_for_screen(ega, "the road chart")
        page.browser.evaluate(NOTE_PRINTED + "; true")
        for palette in ("ega", "high-contrast"):
            # The print medium's rendition.
            page.browser.call("Emulation.setEmulatedMedia", media="print")
            check(wait_until(lambda: page.canvas_colours()[0] == 0xFFFFFF, 20),
                  f"printed ({palette}), the screen's background is #{int(page.canvas_colours()[0]):06X}")
            faults = rendition_faults(page, ega, 0xFFFFFF)
            check(not faults, f"printed ({palette}): {faults}")
            print_colours = page.canvas_colours()
            page.browser.call("Emulation.setEmulatedMedia", media="")
            shown = ega if palette == "ega" else page.expected("high", today=ROAD_TODAY, arguments=ROAD,
                                                               options=HIGH_CONTRAST)
            page.wait_for_screen(shown, f"the chart after printing ({palette})")

            # Printing itself: the same rendition when the browser prints,
            # the screen's own colours once it has.
            pdf = base64.b64decode(page.browser.call("Page.printToPDF", printBackground=True)["data"])
            noted = page.browser.evaluate("window.printedColours || null")
            check(noted is not None, "the browser printed without a beforeprint event")
            check(numpy.array_equal(numpy.asarray(noted, dtype=numpy.uint32), print_colours),
                  f"the screen about to be printed ({palette}) is not the print rendition")
            on_paper = printed_screen(pdf)
            check(on_paper is not None and numpy.array_equal(on_paper, print_colours),
                  f"the printed page ({palette}) holds no picture of the print rendition")
            page.wait_for_screen(shown, f"the chart once printed ({palette})")
            page.browser.evaluate("window.printedColours = null; true")
            page.click("contrast")


TESTS = {test.__name__: test for test in [
    high_contrast_control, every_tab_follows, tapped_on_a_phone, printed,
]}

if __name__ == "__main__":
    webpage.main(TESTS)
