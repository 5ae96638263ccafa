#!/usr/bin/env python3
"""The chart as something to send and to hear: the address each chart
leaves, which opens that chart again pixel for pixel as the first screen;
the Share control; the screen's words in the accessibility tree, with the
cycles' figures checked against figures worked out here from the dates; and
the manifest's icons.

usage: share_test.py TEST SITE_DIRECTORY BIORHYTHM_SHOT
"""

import base64
import datetime
import io
import json
import math
import xml.etree.ElementTree

from PIL import Image

import webpage
from device_test import ax_names, shot_refusal, to_phone
from webpage import Page, check, wait_until

ROAD_DAY = 542808000000
ROAD_TODAY = "03-15-1987"

# Counts the pictures put on the canvas, to tell the first screen shown.
COUNT_FRAMES = """(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.framesShown = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...values) {
    window.framesShown += 1;
    return put.apply(this, values);
  };
})();"""

ADDRESS = "location.pathname.replace(/.*\\//, '') + location.search + location.hash"


def address(page):
    return page.browser.evaluate(ADDRESS)


def wait_for_address(page, wanted, description):
    check(wait_until(lambda: address(page) == wanted, 30),
          f"{description}: the address is {address(page)!r}, not {wanted!r}")


def opened_first(page, query, screen, description):
    """Opens the address and checks that the first picture shown is the
    screen: no chart of today before it. From another document first, since
    going to the address already shown would only move to its fragment."""
    page.browser.call("Page.navigate", url="about:blank")
    page.browser.wait_for_event("Page.loadEventFired")
    page.open(query)
    page.wait_for_screen(screen, description)
    frames = page.browser.evaluate("window.framesShown")
    check(frames == 1, f"{description}: {frames} pictures were shown before it, not one")


def chart_address(server, shot, scratch):
    """After each chart the address names its birth date and chart date, and
    opening it shows that chart first; a chart date that cannot be charted
    shows the program's own refusal; keys are typed only at the question."""
    with Page(server, shot, scratch, clock=ROAD_DAY, before_load=[COUNT_FRAMES]) as page:
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]), "the road chart")
        wait_for_address(page, "index.html?9-15-73#03-15-1987", "the chart of today")
        page.browser.evaluate("window.sameDocument = true")
        page.type(r"y3/20/87\r")
        second = page.expected("second", keys=r"y3/20/87\r", today=ROAD_TODAY, arguments=["9-15-73"])
        page.wait_for_screen(second, "the chart of 3/20/87")
        wait_for_address(page, "index.html?9-15-73#3/20/87", "the chart of 3/20/87")
        check(page.browser.evaluate("window.sameDocument === true"), "the address was changed by loading the page")
        opened_first(page, "?9-15-73#3/20/87", second, "the address of the chart of 3/20/87")
        check(shown_share(page), "no Share control on the reopened chart")

        # Another chart's address opened over this one differs only after
        # "#", which by itself loads nothing: the page loads again.
        page.browser.call("Page.navigate", url=page.server.url("index.html?9-15-73#3-22-1987"))
        page.browser.wait_for_event("Page.loadEventFired")
        page.wait_for_screen(page.expected("third", keys=r"y3-22-1987\r", today=ROAD_TODAY, arguments=["9-15-73"]),
                             "the chart of an address that differs from the one shown only after #")

        # Typed on the entry screen, the birth date goes into the query.
        page.open()
        typed = r"9 15 73\r3-21-1987\r"
        entered = page.expected("entered", keys=typed, today=ROAD_TODAY)
        page.type(typed)
        page.wait_for_screen(entered, "the chart of dates typed on the entry screen")
        wait_for_address(page, "index.html?9%2015%2073#3-21-1987", "the chart of typed dates")
        opened_first(page, "?9%2015%2073#3-21-1987", entered, "the address of the chart of typed dates")

        # A chart date the program refuses: the new-date screen asks again,
        # with the reason the native programs give.
        refused_keys = r"y2-30-1987\r"
        opened_first(page, "?9-15-73#2-30-1987",
                     page.expected("refused-hash", keys=refused_keys, today=ROAD_TODAY, arguments=["9-15-73"]),
                     "an address whose chart date cannot be charted")
        page.wait_for_status(shot_refusal(shot, ["9-15-73"], keys=refused_keys))

        # A birth date the program refuses leads to the entry screen, where
        # the chart date is not typed.
        page.open("?13-45-73#3-20-1987")
        page.wait_for_screen(page.expected("refused-query", today=ROAD_TODAY, arguments=["13-45-73"]),
                             "the entry screen after an address whose birth date cannot be charted")
        page.type("9")
        page.wait_for_screen(page.expected("refused-query-typed", keys="9", today=ROAD_TODAY,
                                           arguments=["13-45-73"]), "the entry screen with one key typed")
        check(page.script_errors() == [], f"the page reported errors: {page.script_errors()}")


# Addresses as anyone may send them: what follows "#" is typed as text, as
# a paste is, so it types the one chart date and nothing else, however it
# is made. Each with the keys biorhythm-shot types for the same screen.
HOSTILE_CHART_DATES = [
    # U+266A is code 13 in code page 437, the code of Enter: typed, it
    # would chart 3-20-87 and type on past it.
    ("a symbol with the code of Enter", "3-20-87%E2%99%AAn", r"y3-20-87n\r"),
    # Backspace, a NUL (which makes the next key an arrow), Esc, DEL and
    # a C1 control, none of them text.
    ("control characters", "3-20-8%08%00H%1B%7F%C2%857", r"y3-20-8H7\r"),
    # No more than a paste's 80 characters are typed of a megabyte.
    ("a megabyte", "3-20-87" + "x" * (1 << 20), r"y3-20-87" + "x" * 73 + r"\r"),
]


def hostile_chart_address(server, shot, scratch):
    """An address's chart date types only its first line's text, at most a
    paste's 80 characters, whatever characters and escapes it holds."""
    with Page(server, shot, scratch, clock=ROAD_DAY, before_load=[COUNT_FRAMES]) as page:
        for description, fragment, keys in HOSTILE_CHART_DATES:
            opened_first(page, "?9-15-73#" + fragment,
                         page.expected(description.replace(" ", "-"), keys=keys, today=ROAD_TODAY,
                                       arguments=["9-15-73"]),
                         f"an address with {description}")
        check(page.script_errors() == [], f"the page reported errors: {page.script_errors()}")


def shown_share(page):
    return page.browser.evaluate("!document.getElementById('share').hidden")


RECORD_SHARE = """navigator.share = (data) => {
  window.shared = data;
  return Promise.resolve();
};"""


def share_control(server, shot, scratch):
    """Share hands the chart's address to the system's share sheet where
    there is one, and copies it elsewhere."""
    with Page(server, shot, scratch, clock=ROAD_DAY, before_load=[RECORD_SHARE]) as page:
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]), "the road chart")
        wait_for_address(page, "index.html?9-15-73#03-15-1987", "the road chart")
        page.click("share")
        check(wait_until(lambda: page.browser.evaluate("window.shared !== undefined"), 20), "nothing was shared")
        shared = page.browser.evaluate("window.shared")
        check(shared["url"] == page.browser.evaluate("location.href"), f"shared {shared}")
        check(shared["title"] == "Biorhythm chart for March 15, 1987, born September 15, 1973", f"shared {shared}")

    with Page(server, shot, scratch, clock=ROAD_DAY, before_load=["delete Navigator.prototype.share;"]) as page:
        page.open()
        check(not shown_share(page), "Share is offered before any chart")
        page.browser.call("Browser.grantPermissions", session=False, origin=server.url("")[:-1],
                          permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page.type(r"9-15-73\r3-20-1987\r")
        page.wait_for_screen(page.expected("typed", keys=r"9-15-73\r3-20-1987\r", today=ROAD_TODAY), "the chart")
        wait_for_address(page, "index.html?9-15-73#3-20-1987", "the chart of typed dates")
        page.click("share")
        check(wait_until(lambda: page.text_of("share") == "Link copied", 20),
              f"after a click the control reads {page.text_of('share')!r}")
        copied = page.browser.evaluate("navigator.clipboard.readText()")
        check(copied == page.browser.evaluate("location.href"), f"the clipboard holds {copied!r}")
        page.type(r"y3-21-1987\r")
        wait_for_address(page, "index.html?9-15-73#3-21-1987", "the next chart")
        check(page.text_of("share") == "Share", f"on the next chart the control reads {page.text_of('share')!r}")


CYCLES = (("Physical", 23), ("Intellectual", 33), ("Emotional", 28))


def cycle_figures(birth, chart):
    """Each cycle on the chart date as the chart's curve has it, worked out
    here from the day count: the curve's angle at a sample column is 6.2 x
    (the phase of the first day shown + 39 x column / (610 x length)), the
    chart date's sample at column 113 and the next day's at 129. None when
    a figure lies too near a rounding edge to be sure of."""
    days = (chart - birth).days
    words = []
    for name, length in CYCLES:
        phase = ((days - 7) % length) / length
        today, tomorrow = (math.sin(6.2 * (phase + 39 * column / (610 * length))) for column in (113, 129))
        hundredths = abs(today) * 100
        if abs(hundredths - math.floor(hundredths) - 0.5) < 0.01 or abs(tomorrow) < 1e-4 or abs(today) < 1e-4:
            return None
        percent = round(hundredths)
        where = "on its mid line" if percent == 0 else \
            f"{'up' if today > 0 else 'down'} {percent} percent of its full swing"
        critical = (today < 0) != (tomorrow < 0)
        words.append(f"{name}: {where}, {'rising' if tomorrow > today else 'falling'}"
                     + ("; a critical day: the curve crosses its mid line" if critical else "") + ".")
    return words


def reading_dates():
    """The road chart, and the first later date on which a cycle has a
    critical day, each with figures clear of rounding edges."""
    birth = datetime.date(1973, 9, 15)
    chosen = [datetime.date(1987, 3, 15)]
    day = datetime.date(1987, 3, 16)
    while len(chosen) < 2:
        figures = cycle_figures(birth, day)
        if figures and any("critical" in line for line in figures):
            chosen.append(day)
        day += datetime.timedelta(days=1)
    check(cycle_figures(birth, chosen[0]) is not None, "the road chart's figures lie on a rounding edge")
    return birth, chosen


def chart_words(server, shot, scratch):
    """The accessibility tree holds the screen's words as words, the line
    being typed, and on a chart each cycle's figures in plain words; the
    canvas keeps the chart's name."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.browser.call("Accessibility.enable")
        page.open()
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen")
        check(wait_until(lambda: "Biorhythms" in ax_names(page).split("\n"), 20),
              f"the title is not read as a word: {ax_names(page)!r}")
        check("B i o r h y t h m s" not in ax_names(page), "the title is still read letter by letter")
        region = page.browser.evaluate("document.getElementById('words').innerText").split("\n")
        check(region.count("Biorhythms") == 1, f"the live region reads {region}")
        page.type("9-15-7x")
        check(wait_until(lambda: "9-15-7x" in ax_names(page).split("\n"), 20),
              f"the line being typed is not read: {ax_names(page)!r}")
        page.type(r"\b3\r")
        check(wait_until(lambda: "9-15-73" in ax_names(page).split("\n"), 20), "the line typed is not read")

        birth, dates = reading_dates()
        keys = r"9-15-7x\b3\r"
        for number, day in enumerate(dates):
            # Enter alone charts today, the road chart; then y and the date.
            more = r"\r" if number == 0 else f"y{day.month}-{day.day}-{day.year}" + r"\r"
            page.type(more)
            keys += more
            page.wait_for_screen(page.expected(f"words-{number}", keys=keys, today=ROAD_TODAY), f"the chart of {day}")
            wanted = ["On the chart date:", *cycle_figures(birth, day)]
            check(wait_until(lambda: all(line in ax_names(page).split("\n") for line in wanted), 20),
                  f"on the chart of {day} the tree lacks {[w for w in wanted if w not in ax_names(page)]}"
                  f" in {ax_names(page)!r}")
            name = page.browser.evaluate("document.getElementById('screen').getAttribute('aria-label')")
            check(name.startswith(f"Biorhythm chart for {day.strftime('%B')} {day.day}, {day.year}, born September"),
                  f"the chart of {day} is named {name!r}")
        names = ax_names(page).split("\n")
        check(not any(len(line) == 1 and line.isdigit() for line in names),
              "the calendar strip is read as a column of digits")

        page.type("y")
        check(wait_until(lambda: "On the chart date:" not in ax_names(page), 20),
              "the cycles' figures stay once the chart is gone")


def fetched_picture(page, source):
    data = page.browser.evaluate(
        f"fetch({json.dumps(source)}).then((r) => r.arrayBuffer()).then((b) =>"
        " btoa(String.fromCharCode(...new Uint8Array(b))))")
    return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")


def manifest_icons(server, shot, scratch):
    """The manifest names icons of 192 and 512 px and a maskable one, each of
    its stated size, the curves' colours on a plain ground; the maskable
    one's curves stand inside the circle a launcher may cut it to; the
    favicon is an SVG drawing."""
    with Page(server, shot, scratch) as page:
        page.open()
        manifest = page.browser.evaluate("fetch('manifest.webmanifest').then((r) => r.json())")
        icons = {(icon["sizes"], icon.get("purpose", "any")): icon for icon in manifest["icons"]}
        for wanted in (("192x192", "any"), ("512x512", "any"), ("192x192", "maskable")):
            check(wanted in icons, f"the manifest has no {wanted} icon: {manifest['icons']}")
        curve_colours = {(0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0xFF, 0x55, 0x55)}
        for (sizes, purpose), icon in icons.items():
            if icon["type"] != "image/png":
                continue
            picture = fetched_picture(page, icon["src"])
            side = int(sizes.split("x")[0])
            check(picture.size == (side, side), f"{icon['src']} is {picture.size}, not {sizes}")
            colours = {colour for _, colour in picture.getcolors(1 << 16)}
            check(colours == curve_colours | {(0, 0, 0)}, f"{icon['src']} has the colours {sorted(colours)}")
            pixels = picture.load()
            lit = sum(pixels[x, y] != (0, 0, 0) for x in range(side) for y in range(side))
            check(lit >= side * side // 10, f"{icon['src']} is nearly all ground: {lit} of {side * side} lit")
            if purpose == "maskable":
                outside = [(x, y) for x in range(side) for y in range(side)
                           if math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2) > 0.4 * side
                           and pixels[x, y] != (0, 0, 0)]
                check(not outside, f"{icon['src']} draws outside its safe circle at {outside[:3]}")
        favicon = page.browser.evaluate(
            "fetch(document.querySelector('link[rel=icon]').href).then((r) =>"
            " r.text().then((t) => [r.headers.get('Content-Type'), t]))")
        check(favicon[0].startswith("image/svg+xml"), f"the favicon is served as {favicon[0]}")
        drawing = xml.etree.ElementTree.fromstring(favicon[1])
        lines = drawing.findall(".//{http://www.w3.org/2000/svg}polyline")
        strokes = {line.get("stroke") for line in lines}
        check(strokes == {"#5555ff", "#55ff55", "#ff5555"}, f"the favicon's curves are drawn in {strokes}")


def phone_share(server, shot, scratch):
    """On a phone the Share control is at least 44 CSS px each way, as the
    other controls under the screen are."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        to_phone(page)
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]), "the road chart")
        box = page.browser.evaluate(
            "(() => { const r = document.getElementById('share').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        check(box[2] >= 44 and box[3] >= 44, f"the Share control is {box[2]} x {box[3]} CSS px")


TESTS = {test.__name__: test for test in [chart_address, hostile_chart_address, share_control, chart_words, manifest_icons, phone_share]}

if __name__ == "__main__":
    webpage.main(TESTS)
