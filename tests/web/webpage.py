"""The page in a headless browser as a user meets it: its address, keys
typed on it, clicks on its controls, its clock and time zone, and the
screen read back from its canvas; beside the headless renderer's screens.
"""

import base64
import json
import os
import sys
import time

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.dont_write_bytecode = True

import devtools  # noqa: E402
import pictures  # noqa: E402
import xsession  # noqa: E402
from xsession import TestFailure, check, wait_until  # noqa: E402,F401

SKIPPED = 77
SCREEN_WIDTH = 640
SCREEN_HEIGHT = 350
BAR_HEIGHT = 32
ENDED_TEXT = "The program has ended. Press any key to start it again."
DISPLAY_FAILURE_TEXT = ("\n\n\n\n         This program requires an EGA graphics card with 256k to run.\n\n\n"
                        "Press any key to continue....\n")
NO_WEBASSEMBLY_TEXT = "This browser cannot run WebAssembly, which the program needs."
SERVE_HINT = "Serve this directory over http, for example with ./run --web, and open the address it prints."
FROM_FILE_TEXT = ("This browser does not let a page opened from a file load its program (biorhythm.wasm). "
                  + SERVE_HINT)
LOAD_FAILURE_START = "The page could not load its program, biorhythm.wasm ("
RELOAD_HINT = "Reload the page to try again."
STOPPED_START = "The program stopped and cannot go on"

# Keys without a character: DevTools key name and Windows virtual key code.
NAMED_KEYS = {
    "Enter": 13, "Backspace": 8, "Escape": 27, "Tab": 9,
    "ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40,
    "Home": 36, "End": 35, "PageUp": 33, "PageDown": 34, "Insert": 45, "Delete": 46,
    **{f"F{number}": 111 + number for number in range(1, 13)},
}
# The key script names of the headless renderer.
SCRIPT_NAMES = {
    "Left": "ArrowLeft", "Right": "ArrowRight", "Up": "ArrowUp", "Down": "ArrowDown",
    "Home": "Home", "End": "End", "PgUp": "PageUp", "PgDn": "PageDown", "Ins": "Insert", "Del": "Delete",
    **{f"F{number}": f"F{number}" for number in range(1, 13)},
}
ESCAPES = {"r": "Enter", "n": "Enter", "b": "Backspace", "e": "Escape", "t": "Tab"}


def script_keys(script):
    """The keys of a headless renderer key script, as browser key names."""
    keys = []
    position = 0
    while position < len(script):
        character = script[position]
        if character == "\\":
            following = script[position + 1]
            keys.append(ESCAPES.get(following, following))
            position += 2
        elif character == "<":
            end = script.index(">", position)
            keys.append(SCRIPT_NAMES[script[position + 1:end]])
            position = end + 1
        else:
            keys.append(character)
            position += 1
    return keys


def fixed_clock_script(epoch_milliseconds):
    """Makes `new Date()` and `Date.now()` of the page that instant."""
    return f"""(() => {{
  const fixed = {epoch_milliseconds};
  const RealDate = Date;
  function FixedDate(...values) {{
    if (!new.target) return new RealDate(fixed).toString();
    return values.length ? new RealDate(...values) : new RealDate(fixed);
  }}
  FixedDate.prototype = RealDate.prototype;
  FixedDate.now = () => fixed;
  FixedDate.UTC = RealDate.UTC;
  FixedDate.parse = RealDate.parse;
  globalThis.Date = FixedDate;
}})();"""


# A page still being navigated to has no canvas yet: no pixels, so that a
# wait for a screen goes on waiting.
CANVAS_PIXELS = """(() => {
  const canvas = document.getElementById('screen');
  if (!canvas) return '';
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const parts = [];
  for (let start = 0; start < data.length; start += 4 * 4096) {
    const end = Math.min(data.length, start + 4 * 4096);
    const rgb = [];
    for (let index = start; index < end; index += 4) {
      rgb.push(data[index], data[index + 1], data[index + 2]);
    }
    parts.push(String.fromCharCode.apply(null, rgb));
  }
  return btoa(parts.join(''));
})()"""


class Page:
    """One browser showing the site, with the program's clock and time zone
    fixed and every DevTools event it needs switched on."""

    def __init__(self, server, shot, scratch, width=1024, height=800, clock=None, time_zone="UTC",
                 before_load=(), browser=None):
        """With `browser` (a Page's browser) the page is another tab of that
        browser, closed with the page."""
        self.server = server
        self.shot = shot
        self.scratch = scratch
        self.browser = browser.new_tab() if browser is not None else devtools.Browser(width, height)
        self.browser.call("Emulation.setTimezoneOverride", timezoneId=time_zone)
        scripts = list(before_load)
        if clock is not None:
            scripts.insert(0, fixed_clock_script(clock))
        for source in scripts:
            self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def close(self):
        self.browser.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def open(self, query="", wait=True):
        url = self.server.url("index.html" + query)
        self.browser.call("Page.navigate", url=url)
        if wait:
            self.browser.wait_for_event("Page.loadEventFired")

    def press(self, key, modifiers=0):
        """One key press; True when the page kept it from the browser."""
        if key in NAMED_KEYS:
            code = NAMED_KEYS[key]
            down = {"type": "rawKeyDown", "key": key, "code": key, "windowsVirtualKeyCode": code}
            if key == "Enter":
                down = {"type": "keyDown", "key": key, "code": key, "windowsVirtualKeyCode": code, "text": "\r"}
        else:
            code = ord(key.upper()) if key.isascii() and key.isalnum() else 0
            down = {"type": "keyDown", "key": key, "windowsVirtualKeyCode": code}
            if not modifiers:
                down["text"] = key
        down["modifiers"] = modifiers
        self.browser.call("Input.dispatchKeyEvent", **down)
        up = {"type": "keyUp", "key": key, "windowsVirtualKeyCode": code, "modifiers": modifiers}
        self.browser.call("Input.dispatchKeyEvent", **up)

    def type(self, script):
        for key in script_keys(script):
            self.press(key)

    def click(self, element_id):
        self.browser.evaluate(f"document.getElementById({json.dumps(element_id)}).click()")

    def text_of(self, element_id):
        """The element's text; None while the page is still being navigated
        to and has no such element yet."""
        return self.browser.evaluate(f"document.getElementById({json.dumps(element_id)})?.textContent ?? null")

    def canvas_colours(self):
        """The canvas's pixels as a flat array of 0xRRGGBB, row by row."""
        channels = numpy.frombuffer(base64.b64decode(self.browser.evaluate(CANVAS_PIXELS)), dtype=numpy.uint8)
        return pictures.packed_colours(channels.reshape(-1, 3))

    def expected(self, name, keys="", today=None, arguments=(), options=()):
        return xsession.render_shot(self.shot, self.scratch, name, keys=keys, today=today, arguments=arguments,
                                    options=options)

    def wait_for_screen(self, screen, description, timeout_seconds=60):
        """Waits until the canvas holds exactly the screen, pixel by pixel."""
        wanted = screen.colours().ravel()
        seen = {"colours": None}

        def matches():
            seen["colours"] = self.canvas_colours()
            return numpy.array_equal(seen["colours"], wanted)

        if wait_until(matches, timeout_seconds, interval_seconds=0.1):
            return
        colours = seen["colours"] if seen["colours"] is not None else wanted[:0]
        shared = min(len(colours), len(wanted))
        differing = numpy.flatnonzero(colours[:shared] != wanted[:shared])
        first = int(differing[0]) if len(differing) else None
        where = f"first at x={first % SCREEN_WIDTH}, y={first // SCREEN_WIDTH}" if first is not None else ""
        raise TestFailure(f"{description}: after {timeout_seconds} s the canvas still differs from "
                          f"biorhythm-shot's screen in {len(differing)} pixels {where}")

    def wait_for_status(self, text, timeout_seconds=60):
        reached = wait_until(lambda: self.text_of("status") == text, timeout_seconds, interval_seconds=0.1)
        check(reached, f"the line under the screen says {self.text_of('status')!r}, not {text!r}")

    def screenshot(self):
        return pictures.read_rgb_png(self.browser.screenshot(), alpha_allowed=True)

    def script_errors(self):
        """Uncaught exceptions and console errors of the page so far."""
        errors = []
        while not self.browser.events.empty():
            self.browser.event_log.append(self.browser.events.get())
        for event in self.browser.event_log:
            parameters = event.get("params", {})
            if event.get("method") == "Runtime.exceptionThrown":
                errors.append(parameters["exceptionDetails"].get("exception", {}).get("description", "exception"))
            elif event.get("method") == "Runtime.consoleAPICalled" and parameters.get("type") == "error":
                errors.append(" ".join(str(argument.get("value")) for argument in parameters.get("args", [])))
        return errors

    def set_viewport(self, width, height, scale=1):
        """The window's inside in CSS pixels, with `scale` device pixels to one."""
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=scale, mobile=False)
        wait_until(lambda: self.browser.evaluate("[innerWidth, innerHeight]") == [width, height], 20)


def main(tests):
    """Runs the test named by the first argument: site directory and
    biorhythm-shot follow."""
    name, site, shot = sys.argv[1:4]
    if devtools.find_chromium() is None:
        print("skipped: chromium is not installed")
        sys.exit(SKIPPED)
    check_site = os.path.join(site, "index.html")
    if not os.path.exists(check_site):
        print(f"FAILED: no site at {site} (scripts/build-web builds it)")
        sys.exit(1)
    scratch = xsession.scratch_directory("web-" + name)
    try:
        with devtools.SiteServer(site) as server:
            tests[name](server, shot, scratch)
    except TestFailure as failure:
        print("FAILED: " + str(failure))
        sys.exit(1)
    print("passed")
