#!/usr/bin/env python3
"""The page in headless Chromium beside biorhythm-shot: for the same
command line, keys and date, the canvas must hold the renderer's screen
pixel for pixel.

usage: page_test.py TEST SITE_DIRECTORY BIORHYTHM_SHOT
"""

import os

import numpy

import webpage
from webpage import BAR_HEIGHT, SCREEN_HEIGHT, SCREEN_WIDTH, Page, TestFailure, check, pictures, wait_until

# Noon of 15 March 1987 in UTC, and the same date as biorhythm-shot takes it.
ROAD_DAY = 542808000000
ROAD_TODAY = "03-15-1987"


def road_example(server, shot, scratch):
    """?9-15-73 on 15 March 1987, wrong keys at the question, y and a new
    date, n, and the status line's control starting the program again."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        road = page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"])
        page.wait_for_screen(road, "the road example chart")
        check(page.text_of("status") == "", f"the line under the chart says {page.text_of('status')!r}")

        # The page's other scripts follow the program through these events.
        page.browser.evaluate("window.heard = []; for (const name of ['question asked', 'chart shown',"
                              " 'program ended']) biorhythmPage.on(name, (detail) => heard.push([name, detail]))")
        page.type("x<Up><F1>")
        page.wait_for_screen(page.expected("wrong", keys="x<Up><F1>", today=ROAD_TODAY, arguments=["9-15-73"]),
                             "the question after three wrong keys")
        page.type("y")
        page.wait_for_screen(page.expected("new-date", keys="x<Up><F1>y", today=ROAD_TODAY, arguments=["9-15-73"]),
                             "the new-date screen")
        page.type(r"3-20-1987\r")
        page.wait_for_screen(page.expected("second", keys=r"x<Up><F1>y3-20-1987\r", today=ROAD_TODAY,
                                           arguments=["9-15-73"]), "the chart of the new date")

        page.type("n")
        page.wait_for_status(webpage.ENDED_TEXT)
        heard = page.browser.evaluate("heard")
        check(heard == [["question asked", "line"], ["chart shown", "9-15-73"], ["question asked", "question"],
                        ["question asked", "key"], ["program ended", None]], f"the page's events were {heard}")
        cleared = page.canvas_colours()
        check(set(cleared) == {0}, "after n the screen is not cleared to black")
        check(page.browser.evaluate("(() => { const control = document.getElementById('restart');"
                                    " return control.parentNode.id === 'status-line' && !control.hidden"
                                    " && control.offsetParent !== null; })()"),
              "the status line has no control to start again")
        page.click("restart")
        page.wait_for_screen(road, "the road example again after Start again")
        page.wait_for_status("")
        check(page.browser.evaluate("document.getElementById('restart').hidden"), "Start again stays")
        check(page.script_errors() == [], f"the page reported errors: {page.script_errors()}")


def entry_screen_and_typed_dates(server, shot, scratch):
    """No query and nothing remembered: the entry screen, edited dates and a
    refused one."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open()
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen")
        # Esc clears the line, Backspace and Left remove a character.
        typed = r"1-1-1\e9-15-7x\b3<Left>3\r"
        page.type(typed)
        page.wait_for_screen(page.expected("birth-typed", keys=typed, today=ROAD_TODAY),
                             "the entry screen with the birth date typed")
        page.type(r"\r")
        page.wait_for_screen(page.expected("chart-today", keys=typed + r"\r", today=ROAD_TODAY),
                             "the chart for today after Enter alone")


def refused_dates(server, shot, scratch):
    """A birth date too short to chart brings the prompts back over the
    screen; one on the command line leads to the entry screen."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open()
        page.type(r"9\r\r")
        page.wait_for_screen(page.expected("refused", keys=r"9\r\r", today=ROAD_TODAY),
                             "the prompts again after a refused birth date")
        page.open("?13-45-73")
        page.wait_for_screen(page.expected("refused-query", today=ROAD_TODAY, arguments=["13-45-73"]),
                             "the entry screen after a command line that cannot be charted")


PAGE_SCRIPT_RUNS = "Boolean(window.biorhythmPage)"


def type_ahead(server, shot, scratch):
    """Keys typed before the program has even loaded answer its questions in
    order, as on a PC: the program's module is held back until they are in."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.browser.call("Fetch.enable", patterns=[{"urlPattern": "*biorhythm.wasm*"}])
        page.open(wait=False)
        paused = page.browser.wait_for_event("Fetch.requestPaused")
        # The module is asked for from the page's head: the keys are typed
        # once the page's script takes them.
        check(wait_until(lambda: page.browser.evaluate(PAGE_SCRIPT_RUNS), 30), "page.js does not run")
        typed = r"9-15-73\r3-15-1987\rxy3-16-1987\r"
        page.type(typed)
        page.browser.call("Fetch.continueRequest", requestId=paused["requestId"])
        page.wait_for_screen(page.expected("typed-ahead", keys=typed, today=ROAD_TODAY),
                             "the second chart from keys typed before the program loaded")

    # Typed ahead of the end, a key does not start the program again: only a
    # key pressed once the page says it has ended does.
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.browser.call("Fetch.enable", patterns=[{"urlPattern": "*biorhythm.wasm*"}])
        page.open("?9-15-73", wait=False)
        paused = page.browser.wait_for_event("Fetch.requestPaused")
        check(wait_until(lambda: page.browser.evaluate(PAGE_SCRIPT_RUNS), 30), "page.js does not run")
        page.type("nq")
        page.browser.call("Fetch.continueRequest", requestId=paused["requestId"])
        page.wait_for_status(webpage.ENDED_TEXT)
        check(set(page.canvas_colours()) == {0}, "the screen is not cleared after n typed ahead")
        page.type("q")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]),
                             "the chart once a key was pressed after the end")


def local_date(server, shot, scratch):
    """Today is the browser's local date: 03:00 UTC on 15 March is still
    14 March in New York."""
    early = ROAD_DAY - 9 * 3600 * 1000
    with Page(server, shot, scratch, clock=early, time_zone="America/New_York") as page:
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("new-york", today="03-14-1987", arguments=["9-15-73"]),
                             "the chart for 14 March, New York's date")


def remembered_birth_date(server, shot, scratch):
    """The control under the screen remembers the charted birth date, which
    then stands in for the file "bio", and forgets it again."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open()
        check(page.browser.evaluate("document.getElementById('remember').disabled"),
              "Remember is offered before any birth date was charted")
        page.open("?9%2015%2073")
        road = page.expected("road", today=ROAD_TODAY, arguments=["9 15 73"])
        page.wait_for_screen(road, "the chart for ?9%2015%2073")
        label = page.text_of("remember")
        check(label == "Remember birth date 9 15 73", f"the control reads {label!r}")
        page.click("remember")
        check(page.text_of("remember") == "Forget birth date 9 15 73",
              f"after a click the control reads {page.text_of('remember')!r}")

        page.open()
        page.wait_for_screen(road, "the chart at once from the remembered birth date")
        page.type("y")
        page.wait_for_screen(page.expected("remembered-new-date", keys="y", today=ROAD_TODAY, arguments=["9 15 73"]),
                             "the new-date screen showing the remembered birth date")

        page.click("remember")
        page.open()
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen once forgotten")


def save_png(server, shot, scratch):
    """Save PNG downloads the indexed screen as biorhythm-shot writes it."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        page.type("xx")
        expected = page.expected("saved", keys="xx", today=ROAD_TODAY, arguments=["9-15-73"])
        page.wait_for_screen(expected, "the chart with the question in colour 2")
        page.click("save")
        done = page.browser.wait_for_event("Browser.downloadProgress",
                                           accept=lambda event: event.get("state") in ("completed", "canceled"))
        check(done["state"] == "completed", f"the download ended {done['state']}")
        files = os.listdir(page.browser.downloads)
        check(len(files) == 1, f"the downloads are {files}")
        saved = pictures.read_indexed_png(os.path.join(page.browser.downloads, files[0]))
        check((saved.width, saved.height) == (640, 350), f"the saved picture is {saved.width} x {saved.height}")
        check(saved.palette == expected.palette, "the saved palette differs from biorhythm-shot's")
        check(numpy.array_equal(saved.indices, expected.indices), "the saved pixels differ from biorhythm-shot's")
        with open(os.path.join(page.browser.downloads, files[0]), "rb") as stream:
            header = stream.read(33)
        check(header[24:26] == bytes([4, 3]), "the saved PNG is not a 4-bit palette image")


def code_page_437_query(server, shot, scratch):
    """The query is UTF-8 under its escapes: é separates the fields and the
    new-date screen shows it as code page 437 code 130 would."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9%C3%A915%C3%A973")
        page.type("y")
        # The same text on biorhythm-shot's command line, which Linux gives
        # it in UTF-8.
        page.wait_for_screen(page.expected("cp437", keys="y", today=ROAD_TODAY, arguments=["9é15é73"]),
                             "the new-date screen with 9é15é73")


NO_WEBASSEMBLY = "delete globalThis.WebAssembly;"
NO_CANVAS = "HTMLCanvasElement.prototype.getContext = function () { return null; };"


def display_failure(server, shot, scratch):
    """Without a canvas the program says what it says when it cannot show
    its screen; without WebAssembly the page says what is missing instead."""
    with Page(server, shot, scratch, before_load=[NO_WEBASSEMBLY]) as page:
        page.open()
        page.wait_for_status(webpage.NO_WEBASSEMBLY_TEXT)
        check(webpage.NO_WEBASSEMBLY_TEXT in page.text_of("console"),
              f"without WebAssembly the page shows {page.text_of('console')!r}")
        check(page.browser.evaluate("document.getElementById('screen').hidden"), "no WebAssembly: the canvas is shown")
    with Page(server, shot, scratch, before_load=[NO_CANVAS]) as page:
        page.open()
        shown = wait_until(lambda: page.text_of("console") == webpage.DISPLAY_FAILURE_TEXT, 60)
        check(shown, f"no canvas: the page shows {page.text_of('console')!r}")
        check(page.browser.evaluate("document.getElementById('screen').hidden"), "no canvas: the canvas is shown")
        page.type(" ")
        page.wait_for_status(webpage.ENDED_TEXT)
        check(page.text_of("console") == "", "the message stays after its key")


def picture_at_4_to_3(server, shot, scratch):
    """A real screenshot: the chart fills the largest 4:3 rectangle above the
    line of controls, every screen pixel sharp and in its place."""
    with Page(server, shot, scratch, width=1024, height=800, clock=ROAD_DAY) as page:
        page.set_viewport(1024, 800)
        page.open("?9-15-73")
        road = page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"])
        page.wait_for_screen(road, "the road example chart")
        capture = screen_area(page.screenshot())
        comparison = pictures.compare(capture, road)
        check(comparison.matches, "the screenshot at 1024 x 768 above the bar: " + comparison.describe())
        other = page.expected("other", today="03-16-1987", arguments=["9-15-73"])
        check(not pictures.compare(capture, other).matches, "the screenshot matched another chart too")


def screen_area(capture):
    """The part of a screenshot above the line of controls."""
    height = capture.height - BAR_HEIGHT
    return pictures.Capture(capture.width, height, capture.pixels[:height])


def resizing(server, shot, scratch):
    """Whatever the window's shape, the screen stays the largest 4:3
    rectangle above the bar, centred, with sharp pixels; on a screen of two
    or one and a half device pixels to the CSS pixel as well, where every
    device pixel still shows one of the chart's colours, unblended."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        road = page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"])
        page.wait_for_screen(road, "the road example chart")
        colours = set(numpy.unique(road.colours()).tolist())
        for width, height, scale in [(1500, 600, 1), (600, 1000, 1), (1000, 782, 1), (777, 555, 1),
                                     (1283, 1001, 1), (400, 332, 1), (700, 532, 2), (641, 433, 1.5),
                                     (480, 392, 1), (330, 280, 1), (330, 280, 1.5)]:
            page.set_viewport(width, height, scale)

            def boxes():
                return page.browser.evaluate(
                    "['screen', 'bar'].map((id) => { const r = document.getElementById(id).getBoundingClientRect();"
                    " return [r.left, r.top, r.width, r.height]; })")

            def placed():
                """The screen the largest 4:3 rectangle above the bar, the bar
                across the bottom, as tall as its controls need."""
                bar_height = boxes()[1][3]
                wanted = pictures.letterbox(width, height - bar_height)
                return boxes() == [[wanted.x, wanted.y, wanted.width, wanted.height],
                                   [0, height - bar_height, width, bar_height]]

            check(wait_until(placed, 30), f"at {width} x {height} the screen and the bar stand at {boxes()}")
            bar_height = boxes()[1][3]
            # Wide enough, the controls stand in one row, as ever.
            check(width < 640 or bar_height == BAR_HEIGHT, f"at {width} x {height} the bar is {bar_height} px tall")
            wanted = pictures.letterbox(width, height - bar_height)
            rendering = page.browser.evaluate(
                "getComputedStyle(document.getElementById('screen')).imageRendering")
            sharp = wanted.width * scale >= SCREEN_WIDTH
            check(rendering == ("pixelated" if sharp else "auto"),
                  f"at {wanted.width} CSS px across, {scale} device pixels each, the screen is scaled with "
                  f"{rendering!r}")
            capture = page.screenshot()
            check((capture.width, capture.height) == (round(width * scale), round(height * scale)),
                  f"the screenshot is {capture.width} x {capture.height}")
            if not sharp:
                # Smooth scaling to half the screen's pixels or more leaves
                # every one of them a part in what is shown.
                if scale == 1 and wanted.width * 2 >= SCREEN_WIDTH:
                    check_every_pixel_shows(capture, wanted, scale, road)
                continue
            if scale == 1:
                comparison = pictures.compare(screen_area(capture), road)
                check(comparison.matches, f"the screenshot at {width} x {height}: " + comparison.describe())
                continue
            inside = set(numpy.unique(capture.pixels[
                round(wanted.y * scale) + 1:round((wanted.y + wanted.height) * scale) - 1,
                round(wanted.x * scale) + 1:round((wanted.x + wanted.width) * scale) - 1]).tolist())
            blended = inside - colours
            check(not blended, f"at {width} x {height} (x {scale}) the picture shows colours the chart does not "
                               f"have, blends: {sorted(blended)[:5]}")
            check(colours <= inside, f"at {width} x {height} (x {scale}) colours of the chart are missing")


def check_every_pixel_shows(capture, wanted, scale, screen):
    """Scaled down, every lit screen pixel still lights the device pixel that
    covers its centre: nothing of a letter or a curve is dropped, as sharp
    scaling to fewer pixels than the screen's would drop whole columns."""
    lit = numpy.argwhere(screen.colours().reshape(SCREEN_HEIGHT, SCREEN_WIDTH) != 0)
    left, top = round(wanted.x * scale), round(wanted.y * scale)
    width, height = round(wanted.width * scale), round(wanted.height * scale)
    shown = capture.pixels[top:top + height, left:left + width]
    rows = ((lit[:, 0] + 0.5) * height / SCREEN_HEIGHT).astype(int)
    columns = ((lit[:, 1] + 0.5) * width / SCREEN_WIDTH).astype(int)
    colours = shown[rows, columns]
    brightest = numpy.maximum(numpy.maximum(colours >> 16 & 255, colours >> 8 & 255), colours & 255)
    dark = numpy.flatnonzero(brightest < 4)
    if len(dark):
        raise TestFailure(f"at {width} x {height} device pixels {len(dark)} lit screen pixels show black, the first "
                          f"at x={lit[dark[0], 1]}, y={lit[dark[0], 0]}")


SHORTCUTS = [
    ("r", 2, "Ctrl+R, reload"), ("+", 2, "Ctrl+plus, zoom in"), ("0", 2, "Ctrl+0, zoom reset"),
    ("t", 2, "Ctrl+T, new tab"), ("Tab", 2, "Ctrl+Tab, next tab"), ("PageDown", 2, "Ctrl+PageDown, next tab"),
    ("F5", 0, "F5, reload"), ("F11", 0, "F11, full screen"), ("ArrowLeft", 1, "Alt+Left, back"),
    ("d", 4, "Meta+D"),
]

RECORD_PREVENTED = """
window.addEventListener('keydown', (event) => {
  (window.seenKeys = window.seenKeys || []).push([event.key, event.defaultPrevented]);
});"""


def browser_shortcuts(server, shot, scratch):
    """The browser's shortcuts stay the browser's: the page neither takes nor
    blocks them, while it keeps the program's keys to itself."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        road = page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"])
        page.wait_for_screen(road, "the road example chart")
        page.browser.evaluate(RECORD_PREVENTED)
        for key, modifiers, _ in SHORTCUTS:
            page.press(key, modifiers)
        page.press("x")
        page.wait_for_screen(page.expected("one-wrong", keys="x", today=ROAD_TODAY, arguments=["9-15-73"]),
                             "the question after the shortcuts and one wrong key")
        seen = page.browser.evaluate("window.seenKeys")
        check(len(seen) == len(SHORTCUTS) + 1, f"the page saw {seen}")
        for (key, _, description), (seen_key, prevented) in zip(SHORTCUTS, seen):
            check(seen_key == key and not prevented, f"{description}: the page blocked it ({seen_key})")
        check(seen[-1] == ["x", True], f"the program's key x reached the browser: {seen[-1]}")


TESTS = {test.__name__: test for test in [
    road_example, entry_screen_and_typed_dates, refused_dates, type_ahead, local_date, remembered_birth_date,
    save_png, code_page_437_query, display_failure, picture_at_4_to_3, resizing, browser_shortcuts,
]}

if __name__ == "__main__":
    webpage.main(TESTS)
