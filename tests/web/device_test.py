#!/usr/bin/env python3
"""The page beyond a desk: a phone typing through its on-screen keyboard,
reasons for refused dates, use without a network, installing, screen
readers, pages opened from disk and the saved picture's name; the screens
compared pixel for pixel with biorhythm-shot's.

usage: device_test.py TEST SITE_DIRECTORY BIORHYTHM_SHOT
"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import tempfile

import devtools
import webpage
from webpage import Page, check, wait_until

ROAD_DAY = 542808000000
ROAD_TODAY = "03-15-1987"
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}

ACTIVE_ELEMENT = "document.activeElement ? document.activeElement.id : null"
INPUT_MODE = "document.getElementById('keyboard').getAttribute('inputmode')"
KEYBOARD_VALUE = "document.getElementById('keyboard').value"


def to_phone(page):
    page.browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
    page.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def tap(page, element_id):
    """A finger on the middle of the element, and off again."""
    box = page.browser.evaluate(
        f"(() => {{ const r = document.getElementById('{element_id}').getBoundingClientRect();"
        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    point = {"x": box[0], "y": box[1]}
    page.browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    page.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def soft_key(page, text):
    """What an Android keyboard sends for one key: a keydown that names no
    key (code 229), then the text committed to the focused input."""
    page.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Unidentified", windowsVirtualKeyCode=229)
    page.browser.call("Input.insertText", text=text)
    page.browser.call("Input.dispatchKeyEvent", type="keyUp", key="Unidentified", windowsVirtualKeyCode=229)


def soft_edit(page, input_type):
    """An edit of the on-screen keyboard that carries no text: Backspace or
    Enter as the input events a touch keyboard gives."""
    page.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Unidentified", windowsVirtualKeyCode=229)
    page.browser.evaluate(
        "document.getElementById('keyboard').dispatchEvent(new InputEvent('beforeinput',"
        f" {{ inputType: '{input_type}', bubbles: true, cancelable: true }}))")
    page.browser.call("Input.dispatchKeyEvent", type="keyUp", key="Unidentified", windowsVirtualKeyCode=229)


def box_of(page, element_id):
    return page.browser.evaluate(
        f"(() => {{ const r = document.getElementById('{element_id}').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")


def shown(page, element_id):
    return page.browser.evaluate(
        f"(() => {{ const e = document.getElementById('{element_id}');"
        " return e.getClientRects().length > 0 && getComputedStyle(e).display !== 'none'; })()")


def phone_typing(server, shot, scratch):
    """On a phone a tap on the screen focuses the page's keyboard; dates
    typed as an on-screen keyboard and an input method send them, edited and
    entered, and the question answered by its buttons, give biorhythm-shot's
    screens, each key once; the input never keeps what was typed."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        to_phone(page)
        page.open()
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen on the phone")
        check(page.browser.evaluate("matchMedia('(pointer: coarse)').matches"), "the phone has no coarse pointer")
        page.browser.evaluate("document.activeElement.blur()")
        tap(page, "screen")
        check(page.browser.evaluate(ACTIVE_ELEMENT) == "keyboard",
              f"after a tap the focus is on {page.browser.evaluate(ACTIVE_ELEMENT)!r}")

        screen = box_of(page, "screen")
        check(screen[0] == 0 and screen[2] == PHONE["width"], f"the screen does not take the full width: {screen}")

        # "9-15-7x", Backspace, "3" by the composition of an input method,
        # Enter: the birth date 9-15-73.
        page.browser.call("Input.insertText", text="9-15")
        for character in "-7x":
            soft_key(page, character)
        soft_edit(page, "deleteContentBackward")
        page.browser.call("Input.imeSetComposition", text="3", selectionStart=1, selectionEnd=1)
        page.browser.call("Input.insertText", text="3")
        check(page.browser.evaluate(KEYBOARD_VALUE) == "",
              f"the keyboard input holds {page.browser.evaluate(KEYBOARD_VALUE)!r}")
        soft_edit(page, "insertLineBreak")
        typed = r"9-15-7x\b3\r"
        page.wait_for_screen(page.expected("phone-birth", keys=typed, today=ROAD_TODAY),
                             "the birth date typed on the phone")
        check(not shown(page, "yes"), "the y button shows before the question")
        soft_edit(page, "insertParagraph")
        typed += r"\r"
        page.wait_for_screen(page.expected("phone-chart", keys=typed, today=ROAD_TODAY), "the chart for today")

        for element_id in ("yes", "no", "show-keyboard", "save", "remember"):
            width, height = box_of(page, element_id)[2:]
            least = 64 if element_id in ("yes", "no") else 44
            check(shown(page, element_id) and width >= least and height >= 44,
                  f"the control {element_id} is {width} x {height} CSS px at the question")
        check(page.browser.evaluate(INPUT_MODE) == "text", f"at the question the keyboard is {page.browser.evaluate(INPUT_MODE)!r}")
        # Controls pressed while the keyboard is up leave it up: the focus
        # stays on the input, and the soft keys typed at once all arrive.
        for element_id in ("remember", "save", "remember", "yes"):
            tap(page, element_id)
            check(page.browser.evaluate(ACTIVE_ELEMENT) == "keyboard",
                  f"after a tap on {element_id} the focus is on {page.browser.evaluate(ACTIVE_ELEMENT)!r}")
        typed += "y"
        page.wait_for_screen(page.expected("phone-new-date", keys=typed, today=ROAD_TODAY),
                             "the new-date screen after the y button")
        check(not shown(page, "yes") and not shown(page, "no"), "the y and n buttons stay after the question")
        check(page.browser.evaluate(INPUT_MODE) == "decimal",
              f"at the date prompt the keyboard is {page.browser.evaluate(INPUT_MODE)!r}")
        for character in "3-20-1987":
            soft_key(page, character)
        # A digit pad may have no Enter: the panel's Enter control types it.
        tap(page, "enter")
        check(page.browser.evaluate(ACTIVE_ELEMENT) == "keyboard", "the Enter control takes the focus")
        typed += r"3-20-1987\r"
        page.wait_for_screen(page.expected("phone-second", keys=typed, today=ROAD_TODAY), "the second chart")
        page.browser.evaluate("document.activeElement.blur()")
        tap(page, "show-keyboard")
        check(page.browser.evaluate(ACTIVE_ELEMENT) == "keyboard", "the keyboard control does not focus the input")

        # The on-screen keyboard takes the lower part: the screen and the
        # line under it stay in what is left, the screen whole.
        keyboard_open = dict(PHONE, height=420)
        page.browser.call("Emulation.setDeviceMetricsOverride", **keyboard_open)
        check(wait_until(lambda: sum(box_of(page, "bar")[1::2]) == 420, 20),
              f"with the keyboard open the bar stands at {box_of(page, 'bar')}")
        left, top, width, height = box_of(page, "screen")
        check(top >= 0 and top + height <= box_of(page, "bar")[1] and width == PHONE["width"],
              f"with the keyboard open the screen stands at {[left, top, width, height]}")
        page.wait_for_screen(page.expected("phone-second", keys=typed, today=ROAD_TODAY), "the chart, keyboard open")

        tap(page, "no")
        page.wait_for_status(webpage.ENDED_TEXT)
        check(page.browser.evaluate(ACTIVE_ELEMENT) == "keyboard", "after n the focus left the keyboard input")
        check(page.browser.evaluate(INPUT_MODE) == "text", "once ended the keyboard is not one of letters")
        check(page.script_errors() == [], f"the page reported errors: {page.script_errors()}")


def desk_controls(server, shot, scratch):
    """With a mouse none of the touch controls shows and the keyboard input
    is left alone; a physical keyboard typing into it (a tablet's) types
    each key once."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]), "the road chart")
        page.click("screen")
        check(page.browser.evaluate(ACTIVE_ELEMENT) != "keyboard", "a click on a desk focuses the keyboard input")
        page.browser.evaluate("document.getElementById('keyboard').focus()")
        for element_id in ("yes", "no", "show-keyboard", "restart"):
            check(not shown(page, element_id), f"the control {element_id} shows on a desk")
        check(box_of(page, "bar")[3] == webpage.BAR_HEIGHT, f"the bar is {box_of(page, 'bar')[3]} px tall on a desk")
        page.type("y1-2-1987\b\b\b\b1988\r")
        page.wait_for_screen(page.expected("desk-once", keys=r"y1-2-1987\b\b\b\b1988\r", today=ROAD_TODAY,
                                           arguments=["9-15-73"]), "the chart of dates typed on the focused input")


def shot_refusal(shot, arguments, keys=""):
    """The reason biorhythm-shot gives on standard error, without its name."""
    with tempfile.TemporaryDirectory() as directory:
        command = [os.path.abspath(shot), "--today", ROAD_TODAY, "--out", os.path.join(directory, "s.png")]
        if keys:
            command += ["--keys", keys]
        completed = subprocess.run(command + ["--", *arguments], cwd=directory, capture_output=True, text=True,
                                   stdin=subprocess.DEVNULL, timeout=60)
    lines = completed.stderr.strip().splitlines()
    check(len(lines) >= 1 and lines[-1].startswith("biorhythm-shot: cannot chart"),
          f"biorhythm-shot gave no reason: {completed.stderr!r}")
    return lines[-1][len("biorhythm-shot: "):]


def refusal_reasons(server, shot, scratch):
    """A refused date, on the address or typed, puts the native programs'
    reason on the line under the screen until the next key."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        # A day the month lacks, and a year beyond single precision, which
        # the date's conversion refuses by catching the number's overflow.
        for address, expected in (("2-30-87", "February 1987 has 28 days"),
                                  ("1-1-1E39", "the year is too large a number")):
            page.open("?" + address)
            reason = shot_refusal(shot, [address])
            check(expected in reason, f"unexpected reason {reason!r}")
            page.wait_for_status(reason)
            page.type("1")
            page.wait_for_status("")

        page.open()
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen")
        page.type(r"13 45 73\r\r")
        page.wait_for_status(shot_refusal(shot, [], keys=r"13 45 73\r\r"))
        page.type("9")
        page.wait_for_status("")


def remembered_code_zero(server, shot, scratch):
    """A remembered birth date that begins with code 0 is refused with the
    reason biorhythm-shot gives for such a "bio" file, not dropped."""
    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "bio"), "wb") as stream:
            stream.write(b"\x009-15-73\r\n")
        completed = subprocess.run([os.path.abspath(shot), "--today", ROAD_TODAY, "--out", "s.png"], cwd=directory,
                                   capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60)
    reason = completed.stderr.strip().splitlines()[-1][len("biorhythm-shot: "):]
    check(reason.startswith('cannot chart "\\x009-15-73"'), f"biorhythm-shot's reason is {reason!r}")
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open()
        page.browser.evaluate("localStorage.setItem('bio', '\\u00009-15-73')")
        page.open()
        page.wait_for_status(reason)
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen after the refusal")


def offline_after_one_visit(server, shot, scratch):
    """After one visit the service worker has the site: with the network off
    the page opens, for another birth date too, and charts."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]), "the road chart")
        check(page.browser.evaluate("navigator.serviceWorker.ready.then(() => true)"), "no service worker")
        names = page.browser.evaluate("caches.keys()")
        check(len(names) == 1 and re.fullmatch(r"biorhythm-[0-9a-f]{16}", names[0]), f"the caches are {names}")
        with open(os.path.join(server.directory, "sw.js")) as stream:
            check(names[0] in stream.read(), "the cache is not named by this build's worker")
        page.browser.call("Network.enable")
        page.browser.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                          uploadThroughput=-1)
        check(page.browser.evaluate("fetch('index.html', { cache: 'no-store' }).then(() => 'answered',"
                                    " () => 'failed')") == "failed", "the network is not off")
        page.open("?1-2-60")
        page.wait_for_screen(page.expected("offline", today=ROAD_TODAY, arguments=["1-2-60"]),
                             "the chart for ?1-2-60 with the network off")
        check(page.browser.evaluate("fetch('biorhythm.wasm?probe', { cache: 'no-store' }).then(() => 'cached',"
                                    " () => 'failed')") == "cached", "the worker does not answer offline")


def installable(server, shot, scratch):
    """Chromium finds nothing that keeps the page from being installed, and
    every address the site names is relative."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open()
        page.browser.evaluate("navigator.serviceWorker.ready.then(() => true)")
        errors = page.browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
        check(errors == [], f"installability errors: {errors}")
        manifest = page.browser.call("Page.getAppManifest")
        check(not manifest.get("errors"), f"manifest errors: {manifest.get('errors')}")
        favicon = page.browser.evaluate("fetch(document.querySelector('link[rel=icon]').href).then(r => r.status)")
        check(favicon == 200, f"the favicon answers {favicon}")
    # Served from a sub-path, the site finds its files and charts.
    parent = os.path.dirname(server.directory)
    with devtools.SiteServer(parent) as parent_server, Page(parent_server, shot, scratch, clock=ROAD_DAY) as page:
        page.browser.call("Page.navigate", url=parent_server.url(os.path.basename(server.directory) +
                                                                  "/index.html?9-15-73"))
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]),
                             "the road chart from a sub-path")
        check(page.browser.evaluate("navigator.serviceWorker.ready.then((r) => new URL(r.scope).pathname)") ==
              "/" + os.path.basename(server.directory) + "/", "the worker's scope is not the sub-path")
    for name in ("index.html", "manifest.webmanifest", "sw.js", "page.js"):
        with open(os.path.join(server.directory, name)) as stream:
            text = stream.read()
        absolute = re.findall(r"""(?:href|src|start_url|scope)["']?\s*[:=]\s*["'](/[^"']*|https?:[^"']*)""", text)
        check(not absolute, f"{name} names absolute addresses: {absolute}")


def ax_names(page):
    nodes = page.browser.call("Accessibility.getFullAXTree")["nodes"]
    texts = []
    for node in nodes:
        for key in ("name", "value"):
            value = node.get(key, {}).get("value")
            if isinstance(value, str) and value:
                texts.append(value)
    return "\n".join(texts)


def every_reader(server, shot, scratch):
    """A screen reader finds the prompt, then the chart's name, captions and
    question; printing shows the screen alone, at the page's width."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.browser.call("Accessibility.enable")
        page.open()
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen")
        check(wait_until(lambda: "BIRTHDATE" in ax_names(page), 20), "the prompt is not in the accessibility tree")
        page.type(r"9-15-73\r3-15-1987\r")
        page.wait_for_screen(page.expected("read-chart", keys=r"9-15-73\r3-15-1987\r", today=ROAD_TODAY),
                             "the chart")
        name = page.browser.evaluate("document.getElementById('screen').getAttribute('aria-label')")
        check(page.browser.evaluate("document.getElementById('screen').getAttribute('role')") == "img",
              "the screen has no image role")
        check(name == "Biorhythm chart for March 15, 1987, born September 15, 1973", f"the screen is named {name!r}")
        # The browser brings its accessibility tree up to date in its own time.
        wanted = (name, "Chart NEW date (Y/N)?", "Physical", "Emotional", "Intellectual")
        check(wait_until(lambda: all(words in ax_names(page) for words in wanted), 20),
              f"missing from the accessibility tree: {[w for w in wanted if w not in ax_names(page)]}")
        check(page.browser.evaluate("document.getElementById('words').getAttribute('aria-live')") == "polite",
              "the screen's words are not a live region")

        page.browser.call("Emulation.setEmulatedMedia", media="print")
        width = page.browser.evaluate("document.documentElement.clientWidth")
        check(box_of(page, "screen")[2] == width, f"printed, the screen is {box_of(page, 'screen')} wide, not {width}")
        for element_id in ("bar", "console", "keyboard"):
            check(not shown(page, element_id), f"printed, {element_id} shows")


def opened_from_disk(server, shot, scratch):
    """Opened as a file, the page says that the browser will not load its
    program from there, and how to serve it."""
    with Page(server, shot, scratch) as page:
        page.browser.call("Page.navigate", url="file://" + os.path.join(server.directory, "index.html"))
        page.browser.wait_for_event("Page.loadEventFired")
        page.wait_for_status(webpage.FROM_FILE_TEXT)
        check(webpage.FROM_FILE_TEXT in page.text_of("console"), "the reason is not in the place of the screen")
        check("EGA" not in page.text_of("console"), "opened from disk the page blames the graphics card")


# A biorhythm.wasm the server does not have, and one cut short: each told in
# plain words, the server's answer or what is wrong with the file.
LOAD_FAILURES = [
    ("missing", {"responseCode": 404}, "(the server answered 404 "),
    ("truncated", {"responseCode": 200, "responseHeaders": [{"name": "Content-Type", "value": "application/wasm"}],
                   "body": "AGFzbQEAAAABBQFgAAF/Aw=="}, "(the file is damaged or incomplete). "),
]


def fail_program_load(page, answer, query=""):
    """Opens the page with biorhythm.wasm answered so."""
    page.browser.call("Fetch.enable", patterns=[{"urlPattern": "*biorhythm.wasm*"}])
    page.open(query, wait=False)
    paused = page.browser.wait_for_event("Fetch.requestPaused")
    page.browser.call("Fetch.fulfillRequest", requestId=paused["requestId"], **answer)
    page.browser.call("Fetch.disable")
    check(wait_until(lambda: (page.text_of("status") or "").startswith(webpage.LOAD_FAILURE_START), 30),
          f"the page says {page.text_of('status')!r}")


def missing_program(server, shot, scratch):
    """A biorhythm.wasm that cannot be fetched or compiled is told as such,
    in words and not the compiler's, with a control to try again; a page
    served over http does not ask to be served over http."""
    for _, answer, reason in LOAD_FAILURES:
        with Page(server, shot, scratch) as page:
            fail_program_load(page, answer)
            said = page.text_of("status")
            check(reason in said and said.endswith(webpage.RELOAD_HINT), f"the page says {said!r}")
            check("./run --web" not in said and "WebAssembly" not in said, f"the page says {said!r}")
            check(shown(page, "restart"), "no control to start again")


def long_inputs(server, shot, scratch):
    """A 2.1 MB address or a remembered birth date of 4.9 M characters is
    read as the native programs read it, and a program that stops says so,
    with a control to start again."""
    # 700,007 blanks after the date, as biorhythm-shot's command line of the
    # date and seven arguments of 100,000 blanks has them; 2.1 MB escaped.
    blanks = 7 * 100_001
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]), "the road chart")
        # Longer than any address the browser navigates to: the program
        # started again reads it.
        page.browser.evaluate(f"history.replaceState(null, '', '?9-15-73' + '%20'.repeat({blanks}))")
        check(page.browser.evaluate("location.search.length") > 2_100_000, "the address is not 2.1 MB long")
        page.type("n")
        page.wait_for_status(webpage.ENDED_TEXT)
        page.type("q")
        long_road = page.expected("long-road", today=ROAD_TODAY, arguments=["9-15-73", *[" " * 100_000] * 7])
        page.wait_for_screen(long_road, "the chart for a 2.1 MB address")
        # A line of the file is read up to its 255th character.
        page.browser.evaluate("localStorage.setItem('bio', '9-15-73' + ' '.repeat(4900000))")
        page.open()
        page.wait_for_screen(page.expected("long-bio", today=ROAD_TODAY, arguments=["9-15-73" + " " * 248]),
                             "the chart for a remembered date of 4.9 M characters")

    no_growth = "WebAssembly.Memory.prototype.grow = function () { throw new RangeError('no more memory'); };"
    with Page(server, shot, scratch, clock=ROAD_DAY, before_load=[no_growth]) as page:
        page.open()
        page.browser.evaluate("localStorage.setItem('bio', '9-15-73' + ' '.repeat(4900000))")
        page.open()
        check(wait_until(lambda: page.text_of("status") == webpage.STOPPED_START + ": it ran out of memory.", 30),
              f"a program out of memory leaves the page saying {page.text_of('status')!r}")
        check(shown(page, "restart"), "no control to start again")


def dated_picture(server, shot, scratch):
    """Save PNG names the picture by the local date and time, as the window
    does."""
    with Page(server, shot, scratch, clock=ROAD_DAY, time_zone="Asia/Kolkata") as page:
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("kolkata", today=ROAD_TODAY, arguments=["9-15-73"]), "the road chart")
        page.click("save")
        done = page.browser.wait_for_event("Browser.downloadProgress",
                                           accept=lambda event: event.get("state") in ("completed", "canceled"))
        check(done["state"] == "completed", f"the download ended {done['state']}")
        files = os.listdir(page.browser.downloads)
        # Noon UTC is 17:30 in Kolkata.
        check(files == ["biorhythm-1987-03-15-173000.png"], f"the downloads are {files}")


# Phones upright, from the narrowest, and one on its side, with and without
# its on-screen keyboard (which leaves it 180 CSS px of height).
PHONES = [(320, 568, 2), (360, 740, 3), (390, 844, 3), (412, 915, 2.625)]
LANDSCAPE = [(844, 390, 3), (844, 180, 3)]

# What is wrong with the page as laid out: every box inside the viewport,
# no text beyond its box, the screen and the panel apart.
LAYOUT_FAULTS = """(() => {
  const faults = [];
  const box = (element) => element.getBoundingClientRect();
  const inside = (inner, outer) => inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5 &&
    inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const root = document.documentElement;
  if (root.scrollWidth > innerWidth) faults.push('the document is ' + root.scrollWidth + ' px wide');
  const bar = document.getElementById('bar');
  const line = document.getElementById('status-line');
  const status = document.getElementById('status');
  const screen = document.getElementById(document.getElementById('screen').hidden ? 'console' : 'screen');
  if (!inside(box(bar), view)) faults.push('the panel reaches out of the page');
  if (bar.scrollHeight > bar.clientHeight + 1) faults.push('the panel hides part of what it holds');
  if (!inside(box(screen), view)) faults.push('the screen reaches out of the page');
  const s = box(screen), b = box(bar);
  if (s.right > b.left + 0.5 && b.right > s.left + 0.5 && s.bottom > b.top + 0.5 && b.bottom > s.top + 0.5) {
    faults.push('the screen and the panel overlap');
  }
  if (!inside(box(line), box(bar))) faults.push('the status line reaches out of the panel');
  if (status.textContent && (!inside(box(status), box(line)) || status.scrollHeight > status.clientHeight + 1 ||
                             status.scrollWidth > status.clientWidth + 1)) {
    faults.push('the status line cuts its message');
  }
  if (Math.abs(box(line).width - (b.width - 12)) > 1) faults.push('the status line is narrower than the panel');
  for (const control of bar.querySelectorAll('button')) {
    if (control.offsetParent === null) continue;
    const c = box(control);
    if (control.scrollWidth > control.clientWidth + 1 || control.scrollHeight > control.clientHeight + 1) {
      faults.push(control.id + ': its words overflow it');
    }
    if (!inside(c, b)) faults.push(control.id + ': out of the panel');
    const least = control.id === 'yes' || control.id === 'no' ? 64 : 44;
    if (c.width < least || c.height < 44) faults.push(control.id + ' is ' + c.width + ' x ' + c.height);
  }
  return faults;
})()"""

SCREEN_BOX = "(() => { const r = document.getElementById('screen').getBoundingClientRect(); " \
             "return [r.left, r.top, r.width, r.height]; })()"


def check_layout(page, size, what):
    width, height = size[:2]
    # The page places its panel again before the next frame.
    check(wait_until(lambda: page.browser.evaluate(LAYOUT_FAULTS) == [], 10),
          f"at {width} x {height}, {what}: {page.browser.evaluate(LAYOUT_FAULTS)}")
    if page.browser.evaluate("document.getElementById('screen').hidden"):
        return
    left, top, shown_width, shown_height = page.browser.evaluate(SCREEN_BOX)
    if width < height:
        check([left, top, shown_width] == [0, 0, width], f"at {width} x {height}, {what}: the screen stands at "
                                                          f"{[left, top, shown_width, shown_height]}")
    else:
        check(shown_height >= 0.8 * height, f"at {width} x {height}, {what}: the screen is {shown_height} px tall")


def phone_page(server, shot, scratch, size):
    page = Page(server, shot, scratch, clock=ROAD_DAY)
    width, height, scale = size
    page.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                      mobile=True)
    page.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    return page


def every_width(server, shot, scratch):
    """On phones upright and on their side, keyboard open or not: a refused
    date's reason, the chart with its question and the ended state each
    fit, whole, the screen as large as the room allows; Start again starts
    the program."""
    reason = shot_refusal(shot, ["2-30-87"])
    for size in PHONES + LANDSCAPE:
        with phone_page(server, shot, scratch, size) as page:
            page.open("?2-30-87")
            page.wait_for_status(reason)
            check_layout(page, size, "a refused date")
            page.open("?9-15-73")
            road = page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"])
            page.wait_for_screen(road, "the road chart")
            check(wait_until(lambda: shown(page, "yes"), 20), "no y control at the question")
            check_layout(page, size, "the chart")
            page.type("n")
            page.wait_for_status(webpage.ENDED_TEXT)
            check(shown(page, "restart"), "no Start again once the program ended")
            check_layout(page, size, "the ended program")
            tap(page, "restart")
            page.wait_for_screen(road, "the road chart after Start again")
            page.wait_for_status("")


def failures_at_every_width(server, shot, scratch):
    """Whatever keeps the program from loading, the message is whole on the
    status line at every phone width."""
    for size in PHONES + LANDSCAPE[:1]:
        for _, answer, reason in LOAD_FAILURES:
            with phone_page(server, shot, scratch, size) as page:
                fail_program_load(page, answer)
                check(reason in page.text_of("status"), f"the page says {page.text_of('status')!r}")
                check_layout(page, size, "a program that did not load")
        with phone_page(server, shot, scratch, size) as page:
            page.browser.call("Page.navigate", url="file://" + os.path.join(server.directory, "index.html"))
            page.browser.wait_for_event("Page.loadEventFired")
            page.wait_for_status(webpage.FROM_FILE_TEXT)
            check_layout(page, size, "the page opened from disk")


# Pasted as "9-15-73?" and 72 x: the first line, 80 keys of it, with no
# tab, no symbol that shares a control key's code (U+263A is code 1), and
# "?" for a character code page 437 lacks.
PASTED = "9\u263a-15\t-73\u20ac" + "x" * 90 + "\r\nthe second line"


def paste(server, shot, scratch):
    """A paste types the first line of its text, at most 80 keys and none a
    control key, as the window's does: on a desk (Ctrl+V, nothing focused)
    and into the keyboard input of a phone."""
    typed = "9-15-73?" + "x" * 72
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        page.open()
        page.wait_for_screen(page.expected("entry", today=ROAD_TODAY), "the entry screen")
        page.browser.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"],
                          origin=server.url("")[:-1], session=False)
        page.browser.evaluate(f"navigator.clipboard.writeText({json.dumps(PASTED)})")
        page.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key="v", code="KeyV", windowsVirtualKeyCode=86,
                          modifiers=2, commands=["paste"])
        page.browser.call("Input.dispatchKeyEvent", type="keyUp", key="v", code="KeyV", windowsVirtualKeyCode=86,
                          modifiers=2)
        page.wait_for_screen(page.expected("pasted", keys=typed, today=ROAD_TODAY), "the pasted birth date")

        # A phone's paste into the focused input, by its menu and as the
        # input event a keyboard's clipboard gives.
        to_phone(page)
        page.type(r"\e")
        tap(page, "screen")
        page.browser.evaluate("navigator.clipboard.writeText('1-2-60\\nx')")
        page.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key="v", code="KeyV", windowsVirtualKeyCode=86,
                          modifiers=2, commands=["paste"])
        page.browser.call("Input.dispatchKeyEvent", type="keyUp", key="v", code="KeyV", windowsVirtualKeyCode=86,
                          modifiers=2)
        soft_edit(page, "insertLineBreak")
        page.browser.evaluate(
            "(() => { const data = new DataTransfer(); data.setData('text/plain', '3-15-1987\\r\\n');"
            " document.getElementById('keyboard').dispatchEvent(new InputEvent('beforeinput',"
            " { inputType: 'insertFromPaste', dataTransfer: data, bubbles: true, cancelable: true })); })()")
        check(page.browser.evaluate(KEYBOARD_VALUE) == "", f"the input holds {page.browser.evaluate(KEYBOARD_VALUE)!r}")
        soft_edit(page, "insertLineBreak")
        typed += r"\e1-2-60\r3-15-1987\r"
        page.wait_for_screen(page.expected("phone-pasted", keys=typed, today=ROAD_TODAY),
                             "the dates pasted on the phone")


REMEMBER_LABEL = "document.getElementById('remember').textContent"
REMEMBERED = "localStorage.getItem('bio')"
# A tab that hears nothing of the other's storage: a click that comes
# before the news of the other's change.
DEAF_TO_STORAGE = "window.addEventListener('storage', (event) => event.stopImmediatePropagation(), true);"


def remembering(server, shot, scratch):
    """Two tabs remembering: each click does what its control offered, so
    that neither loses the date the other remembered; a tab's control
    follows what the other did; a date too long to keep is told as such."""
    with Page(server, shot, scratch, clock=ROAD_DAY) as first:
        first.open("?9-15-73")
        check(wait_until(lambda: first.text_of("remember") == "Remember birth date 9-15-73", 30),
              f"the first tab's control reads {first.text_of('remember')!r}")
        with Page(server, shot, scratch, clock=ROAD_DAY, browser=first.browser,
                  before_load=[DEAF_TO_STORAGE]) as second:
            second.open("?1-2-60", wait=False)
            check(wait_until(lambda: second.text_of("remember") == "Remember birth date 1-2-60", 30),
                  f"the second tab's control reads {second.text_of('remember')!r}")
            first.click("remember")
            check(first.browser.evaluate(REMEMBERED) == "9-15-73", "the first tab remembered nothing")
            # Each tab's view of the storage follows the other's in its own time.
            check(wait_until(lambda: second.browser.evaluate(REMEMBERED) == "9-15-73", 20),
                  "the second tab never sees what the first remembered")
            # The second tab offered to remember 1-2-60, and does.
            second.click("remember")
            check(second.browser.evaluate(REMEMBERED) == "1-2-60",
                  f"the second tab's click left {second.browser.evaluate(REMEMBERED)!r}")
            check(second.text_of("remember") == "Forget birth date 1-2-60", "the second tab's control is stale")
            check(wait_until(lambda: first.text_of("remember") == "Forget birth date 1-2-60", 20),
                  f"the first tab's control reads {first.text_of('remember')!r}")
            check(first.browser.evaluate(REMEMBERED) == "1-2-60", "the first tab does not see 1-2-60 kept")
            # The first forgets 1-2-60 and remembers 9-15-73 again; the second,
            # still offering to forget 1-2-60, forgets nothing else.
            first.click("remember")
            first.click("remember")
            check(first.browser.evaluate(REMEMBERED) == "9-15-73", "the first tab did not remember again")
            check(wait_until(lambda: second.browser.evaluate(REMEMBERED) == "9-15-73", 20),
                  "the second tab never sees what the first remembered again")
            second.click("remember")
            check(second.browser.evaluate(REMEMBERED) == "9-15-73",
                  f"the second tab's stale Forget left {second.browser.evaluate(REMEMBERED)!r}")
            check(second.text_of("remember") == "Forget birth date 9-15-73",
                  f"the second tab's control reads {second.text_of('remember')!r}")

    full = ("Storage.prototype.setItem = function () {"
            " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")
    refused = "Storage.prototype.setItem = function () { throw new DOMException('no', 'SecurityError'); };"
    for fixture, message in [(full, "This birth date is too long for the browser to keep."),
                             (refused, "This browser keeps nothing for the page.")]:
        with Page(server, shot, scratch, clock=ROAD_DAY, before_load=[fixture]) as page:
            page.open("?9-15-73")
            check(wait_until(lambda: page.text_of("remember") == "Remember birth date 9-15-73", 30),
                  f"the control reads {page.text_of('remember')!r}")
            page.click("remember")
            page.wait_for_status(message)


WORKER_READY = "navigator.serviceWorker.ready.then(() => true)"
CONTROLLED = "Boolean(navigator.serviceWorker.controller)"
CACHE_NAMES = "caches.keys()"


def controlled_by_worker(page, query):
    """Opens the page until its service worker, which has the site, serves it."""
    page.open(query)
    check(page.browser.evaluate(WORKER_READY), "no service worker")
    page.open(query)
    check(wait_until(lambda: page.browser.evaluate(CONTROLLED), 20), "the worker does not serve the page")


def new_version(server, shot, scratch):
    """A new build's worker waiting while the old one serves the page is
    offered on the status line; the control has it take over at once."""
    site = tempfile.mkdtemp(dir=scratch)
    for name in os.listdir(server.directory):
        shutil.copy(os.path.join(server.directory, name), site)
    with devtools.SiteServer(site) as copy, Page(copy, shot, scratch, clock=ROAD_DAY) as page:
        road = page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"])
        controlled_by_worker(page, "?9-15-73")
        old_names = page.browser.evaluate(CACHE_NAMES)
        check(not shown(page, "update"), "a new version is offered before there is one")
        worker = os.path.join(site, "sw.js")
        with open(worker) as stream:
            text = stream.read()
        new_name = "biorhythm-" + "0123456789abcdef"
        with open(worker, "w") as stream:
            stream.write(re.sub(r"biorhythm-[0-9a-f]{16}", new_name, text))
        # The server compares whole seconds: a file changed in the second it
        # was copied would be answered "not modified".
        later = os.stat(worker).st_mtime + 10
        os.utime(worker, (later, later))
        page.open("?9-15-73")
        page.wait_for_screen(road, "the chart served by the old worker")
        check(wait_until(lambda: shown(page, "update"), 30), "the waiting new version is not offered")
        check(page.browser.evaluate("document.getElementById('update').parentNode.id") == "status-line",
              "the new version is not offered on the status line")
        check(sorted(page.browser.evaluate(CACHE_NAMES)) == sorted(old_names + [new_name]),
              f"beside the waiting worker the caches are {page.browser.evaluate(CACHE_NAMES)}")
        page.click("update")
        check(wait_until(lambda: page.browser.evaluate(CACHE_NAMES) == [new_name], 30),
              f"after the control the caches are {page.browser.evaluate(CACHE_NAMES)}")
        page.wait_for_screen(road, "the chart after the new version took over")
        check(wait_until(lambda: page.browser.evaluate(CONTROLLED) and not shown(page, "update"), 20),
              "the new version is still offered once taken")


DAMAGE_CACHED_PROGRAM = """caches.keys().then((names) => caches.open(names[0])).then((cache) =>
  cache.put('biorhythm.wasm', new Response(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5]),
                                           { headers: { 'Content-Type': 'application/wasm' } })))
  .then(() => true)"""
CACHED_PROGRAM_DIGEST = """caches.keys().then((names) => caches.open(names[0]))
  .then((cache) => cache.match('biorhythm.wasm')).then((response) => response.arrayBuffer())
  .then((bytes) => crypto.subtle.digest('SHA-256', bytes))
  .then((digest) => Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join(''))"""


def damaged_cache_repaired(server, shot, scratch):
    """A kept biorhythm.wasm damaged since it was kept is dropped and
    fetched again: the next visit charts, and the cache holds the build's
    bytes again."""
    with open(os.path.join(server.directory, "biorhythm.wasm"), "rb") as stream:
        digest = hashlib.sha256(stream.read()).hexdigest()
    with Page(server, shot, scratch, clock=ROAD_DAY) as page:
        controlled_by_worker(page, "?9-15-73")
        check(page.browser.evaluate(DAMAGE_CACHED_PROGRAM), "the kept program could not be damaged")
        check(page.browser.evaluate(CACHED_PROGRAM_DIGEST) != digest, "the kept program is not damaged")
        page.open("?9-15-73")
        page.wait_for_screen(page.expected("road", today=ROAD_TODAY, arguments=["9-15-73"]),
                             "the chart after the kept program was damaged")
        check(page.text_of("status") == "", f"the page says {page.text_of('status')!r}")
        check(page.browser.evaluate(CACHED_PROGRAM_DIGEST) == digest, "the cache still holds the damaged program")


TESTS = {test.__name__: test for test in [
    phone_typing, desk_controls, refusal_reasons, remembered_code_zero, offline_after_one_visit, installable, every_reader,
    opened_from_disk, missing_program, long_inputs, dated_picture, every_width, failures_at_every_width, paste,
    remembering, new_version, damaged_cache_repaired,
]}

if __name__ == "__main__":
    webpage.main(TESTS)
