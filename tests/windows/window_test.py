"""biorhythm.exe under Wine on the run's X server, driven by real key
presses: each screen in its window must be, pixel for pixel at the window's
scale, the one the Linux build's biorhythm-shot draws after the same keys.
It takes typed dates, names a refused one as Linux does, goes to full screen
and back, saves Ctrl+F5 into the Pictures folder, keeps its settings in
%APPDATA%\\biorhythm\\settings and reads them at the next start, and ends
with the statuses of the Linux window.
"""

import os
import re

import pictures
import wine
import xsession
from xsession import check, wait_until

CHART_KEYS = "9-15-73\r3-15-1987\r"
SCREENSHOT_NAME = re.compile(r"biorhythm-\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.png")


class WineWindow(xsession.WindowProgram):
    """biorhythm.exe started by wine64 in a folder of its own, with the
    prefix's environment."""

    def __init__(self, run, arguments=()):
        super().__init__(run.session, run.window, arguments, prefix=[wine.WINE],
                         extra_environment=run.prefix.environment())

    def output(self):
        return super().output().replace("\r\n", "\n")

    def capture(self):
        """The window's pixels. Wine maps the window anew as it goes to full
        screen and back, and xwd fails on a window that is not mapped: that
        capture is taken again."""
        def dump():
            completed = self.session.run(["xwd", "-silent", "-id", str(self.window)], check_status=False)
            return completed.stdout if completed.returncode == 0 else None
        data = wait_until(dump, xsession.SCREEN_SECONDS)
        check(data is not None, f"no capture of the window within {xsession.SCREEN_SECONDS} s. {self.report()}")
        return pictures.read_xwd(data)


def _shots(run, name, keys, options=()):
    """The Linux build's screen after `keys` typed on the entry screen."""
    return xsession.render_shot(run.linux_shot, run.folder("shots"), name, keys=keys.replace("\r", r"\r"),
                                options=options)


def _keep(run, name):
    os.makedirs(run.captures, exist_ok=True)
    return os.path.join(run.captures, f"wine-{name}-actual.ppm")


def _state(run, window):
    """The window's full-screen state as Wine announces it, and the settings
    kept: for a failure's message."""
    state = run.session.run(["xprop", "-id", window.window, "_NET_WM_STATE"], check_status=False)
    path = _settings_path(run)
    settings = open(path, encoding="utf-8").read() if os.path.exists(path) else "none"
    return f"{state.stdout.decode(errors='replace').strip()}; the settings: {settings!r}"


def _settings_path(run):
    return os.path.join(run.prefix.application_data(), "biorhythm", "settings")


def _settings(run):
    """The settings kept, less the window's size and place."""
    path = _settings_path(run)
    check(os.path.exists(path), f"no settings kept at {path}")
    with open(path, encoding="utf-8") as stream:
        return [line for line in stream.read().splitlines()
                if line and not line.startswith("#") and not line.startswith("window-")]


def test_typed_dates_then_n(run):
    entry = _shots(run, "entry", "")
    first_chart = _shots(run, "first-chart", CHART_KEYS)
    next_day = _shots(run, "next-day", "9-15-73\r3-16-1987\r")
    new_date = _shots(run, "new-date", CHART_KEYS + "y")
    second_chart = _shots(run, "second-chart", CHART_KEYS + "y1-5-1988\r")

    window = WineWindow(run)
    window.find_window()
    window.wait_for_screen(entry, "the entry screen", keep_as=_keep(run, "entry"))
    window.type(CHART_KEYS)
    capture = window.wait_for_screen(first_chart, "the chart of 15 March 1987", keep_as=_keep(run, "first-chart"))
    xsession.different_screens_are_told_apart(capture, next_day, "the chart of 16 March 1987")
    window.type("y")
    window.wait_for_screen(new_date, "the new-date screen", keep_as=_keep(run, "new-date"))
    window.type("1-5-1988\r")
    capture = window.wait_for_screen(second_chart, "the chart of 5 January 1988", keep_as=_keep(run, "second-chart"))
    xsession.different_screens_are_told_apart(capture, first_chart, "the first chart")
    window.type("n")
    status = window.wait_for_exit()
    check(status == 0, f"exit status {status} after \"n\", expected 0: {window.output()}")
    check(not window.window_exists(), "the window is still there after the program ended")


def test_refused_date_named_and_asked_again(run):
    keys = CHART_KEYS + "y2-30-1987\r"
    asked_again = _shots(run, "asked-again", keys)
    chart = _shots(run, "chart-after-refusal", keys + "1-5-1988\r")
    window = WineWindow(run)
    window.find_window()
    window.type(keys)
    window.wait_for_screen(asked_again, "the new date asked again", keep_as=_keep(run, "asked-again"))
    line = 'biorhythm: cannot chart "2-30-1987": February 1987 has 28 days\n'
    xsession.wait_for(lambda: line in window.output(), "the refusal on standard error", xsession.SCREEN_SECONDS,
                      lambda: f"the program wrote {window.output()!r}")
    window.type("1-5-1988\r")
    window.wait_for_screen(chart, "the chart after the refusal", keep_as=_keep(run, "chart-after-refusal"))
    # As the Linux window: a refusal that a chart followed is no failure.
    window.type("n")
    status = window.wait_for_exit()
    check(status == 0, f"exit status {status} after a refusal, a chart and \"n\", expected 0: {window.output()}")


def test_full_screen_screenshot_and_settings(run):
    ega = _shots(run, "ega", CHART_KEYS)
    high = _shots(run, "high", CHART_KEYS, options=["--palette", "high-contrast"])
    pictures_folder = run.prefix.pictures()
    check(os.path.isdir(pictures_folder), f"Wine gave no Pictures folder at {pictures_folder}")
    saved_before = set(os.listdir(pictures_folder))
    window = WineWindow(run)
    window.find_window()
    size = window.size()
    window.type(CHART_KEYS)
    window.wait_for_screen(ega, "the chart", keep_as=_keep(run, "chart"))

    window.key("F11")
    check(wait_until(lambda: window.size() == run.session.size, xsession.SCREEN_SECONDS),
          f"F11: the window is {window.size()}, not the screen's {run.session.size}; {_state(run, window)}")
    window.wait_for_screen(ega, "the chart in full screen", keep_as=_keep(run, "full-screen"))
    window.key("alt+Return")
    check(wait_until(lambda: window.size() == size, xsession.SCREEN_SECONDS),
          f"Alt+Enter: the window is {window.size()}, not its size before, {size}")
    window.wait_for_screen(ega, "the chart back in the window", keep_as=_keep(run, "windowed"))

    window.key("ctrl+F10")
    window.wait_for_screen(high, "the chart in high contrast", keep_as=_keep(run, "high-contrast"))
    window.key("ctrl+F5")
    saved = xsession.wait_for(lambda: set(os.listdir(pictures_folder)) - saved_before, "a screenshot in Pictures",
                              xsession.SCREEN_SECONDS, window.report)
    check(len(saved) == 1 and SCREENSHOT_NAME.fullmatch(next(iter(saved))), f"Ctrl+F5 saved {sorted(saved)}")
    shot = pictures.read_indexed_png(os.path.join(pictures_folder, next(iter(saved))))
    check(shot.same_as(high), "the screenshot is not the screen biorhythm-shot writes in high contrast")
    window.type("n")
    status = window.wait_for_exit()
    check(status == 0, f"exit status {status} after \"n\": {window.output()}")
    check(_settings(run) == ["scaling=sharp", "full-screen=no", "palette=high-contrast"],
          f"the settings kept: {_settings(run)}")
    check(not os.path.exists(os.path.join(run.prefix.home, ".config", "biorhythm")),
          "the settings went to the Unix home's .config as well")

    # The next start reads them: high contrast from the first screen on.
    window = WineWindow(run)
    window.find_window()
    window.type(CHART_KEYS)
    window.wait_for_screen(high, "the next start's chart in high contrast", keep_as=_keep(run, "next-start"))
    window.key("ctrl+F10")
    window.wait_for_screen(ega, "the chart in the EGA colours again", keep_as=_keep(run, "ega-again"))
    window.key("ctrl+q")
    status = window.wait_for_exit()
    check(status == 0, f"exit status {status} after Ctrl+Q: {window.output()}")
    check(_settings(run) == ["scaling=sharp", "full-screen=no", "palette=ega"], f"the settings kept: {_settings(run)}")
