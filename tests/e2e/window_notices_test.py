"""Where a menu's user looks: a refused date's reason, the line standard
error gets, shows in the window's title until the program reads the next
key, and in full screen, where no title shows, on a band across the bottom
of the window, gone with that key. The window's own keys leave it there:
what they did shows for a moment (in full screen on the band, the saved
picture's folder and name), then the reason again. The program's screen
itself stays as it would be.

usage: window_notices_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import signal

import numpy

import pictures
import xsession
from xsession import check, wait_until

DESKTOP = (1920, 1080)
# The window's own keys, none of which is a key the program reads: full
# screen and back both ways, the scaling modes round to the first, a
# screenshot, and paste with nothing on the clipboard.
WINDOW_KEYS = ("F11", "F11", "alt+Return", "alt+Return", "ctrl+F11", "ctrl+F11", "ctrl+F11", "ctrl+F5", "ctrl+v",
               "shift+Insert")
REFUSED_KEYS = "9-15-73\r2-29-1987\r"
REASON = 'biorhythm: cannot chart "2-29-1987": February 1987 has 28 days'
BAND = 0x0000AA
TEXT = 0xAAAAAA


def title_of(run):
    return run.session.run(["xdotool", "getwindowname", run.window]).stdout.decode().strip()


def wait_for_title(run, title, what):
    found = wait_until(lambda: title_of(run) == title, xsession.SCREEN_SECONDS, 0.05)
    check(found, f"{what}: the title is {title_of(run)!r}, not {title!r}. {run.report()}")


def band_rows(capture):
    """How many rows at the bottom are the notice band: its colour and the
    text's only, the band's colour in most of each row."""
    band = capture.pixels == BAND
    in_band = (band | (capture.pixels == TEXT)).all(axis=1) & (band.sum(axis=1) * 2 >= capture.width)
    # The first row from the bottom that is not the band's; one past the
    # top when every row is.
    return int(numpy.argmin(numpy.append(in_band[::-1], False)))


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("notice-shots")
    asked_again = xsession.render_shot(shot_program, shots, "asked-again", keys=REFUSED_KEYS.replace("\r", r"\r"))
    typed_on = xsession.render_shot(shot_program, shots, "typed-on",
                                    keys=REFUSED_KEYS.replace("\r", r"\r") + "3")

    with xsession.XSession(*DESKTOP) as session:
        run = xsession.WindowProgram(session, program)
        spy = xsession.TitleSpy(session, run.find_window())
        run.type(REFUSED_KEYS)
        # In a window: the title, the screen as it is.
        wait_for_title(run, REASON, "after a refused date")
        run.wait_for_screen(asked_again, "the date asked for again",
                            keep_as=os.path.join(keep_directory, "notice-window-actual.ppm"))
        check(REASON in run.output(), f"standard error lacks the reason: {run.output()!r}")
        refused_at = spy.titles().index(REASON)
        for key in WINDOW_KEYS:
            run.key(key)
            wait_for_title(run, REASON, f"after {key}")
        titles = spy.titles()[refused_at:]
        for told in ("Scaling: whole rows", "Scaling: sharp 4:3"):
            check(told in titles, f"Ctrl+F11 never named {told!r} in the title: {titles}")
        check(any(title.startswith("Saved biorhythm-") for title in titles),
              f"Ctrl+F5 never named the picture in the title: {titles}")
        check("Biorhythms" not in titles, f"a window key took the reason away: {titles}")
        run.wait_for_screen(asked_again, "the date asked for again after the window's keys")
        run.type("3")
        wait_for_title(run, "Biorhythms", "after the next key")
        run.wait_for_screen(typed_on, "the key typed after the refusal")

        # Full screen is kept for the next run, which starts in it.
        run.key("F11")
        check(wait_until(lambda: run.size() == DESKTOP, 10), f"not full screen: {run.size()}")
        run.key("ctrl+q")
        check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")

        def band_shown():
            capture = run.capture()
            return capture if band_rows(capture) > 0 else None

        # In full screen: the band at the bottom, gone at the next key.
        run = xsession.WindowProgram(session, program)
        run.find_window()
        check(wait_until(lambda: run.size() == DESKTOP, 10), f"the next run is not full screen: {run.size()}")
        run.type(REFUSED_KEYS)
        wait_for_title(run, REASON, "after a refused date in full screen")
        capture = xsession.wait_for(band_shown, "the notice band", xsession.SCREEN_SECONDS, run.report)
        rows = band_rows(capture)
        check(rows >= 14, f"the band is {rows} rows, too few for a line of text")
        check(int((capture.pixels[-rows:] == TEXT).sum()) > 100, "the band shows no text")
        run.type("3")
        wait_for_title(run, "Biorhythms", "after the next key in full screen")
        run.wait_for_screen(typed_on, "the key typed after the refusal, in full screen, without the band",
                            keep_as=os.path.join(keep_directory, "notice-fullscreen-actual.ppm"))
        run.key("ctrl+q")
        check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")

        # A screenshot saved while the band shows holds the screen alone;
        # the band names the picture for a moment, then the reason again,
        # and the next key takes it away; nothing above it changes.
        run = xsession.WindowProgram(session, program)
        spy = xsession.TitleSpy(session, run.find_window())
        check(wait_until(lambda: run.size() == DESKTOP, 10), f"the third run is not full screen: {run.size()}")
        run.type(REFUSED_KEYS)
        with_band = xsession.wait_for(band_shown, "the notice band again", xsession.SCREEN_SECONDS, run.report)
        rows = band_rows(with_band)
        pictures_directory = os.path.join(session.environment["HOME"], "Pictures")
        os.makedirs(pictures_directory)
        # The band names the picture for two seconds, drawn before the
        # title names it: with the program stopped while the title does, the
        # band is looked at however slowly. On a machine so loaded that the
        # title has gone back by then, the key is pressed again.
        naming = None
        for attempt in range(5):
            titles_before = len(spy.titles())
            run.key("ctrl+F5")
            xsession.wait_for(lambda: any(title.startswith("Saved ") for title in spy.titles()[titles_before:]),
                              "the title naming the picture", xsession.SCREEN_SECONDS,
                              lambda: f"titles: {spy.titles()}")
            os.kill(run.process.pid, signal.SIGSTOP)
            try:
                if title_of(run).startswith("Saved "):
                    naming = run.capture()
            finally:
                os.kill(run.process.pid, signal.SIGCONT)
            if naming is not None:
                break
            xsession.note(f"attempt {attempt + 1}: the title had gone back before the band was looked at")
        check(naming is not None, "the title never stayed on the picture saved long enough to look at the band")
        saved = sorted(os.listdir(pictures_directory))
        check(saved, f"no screenshot saved: {run.output()}")
        shot = pictures.read_indexed_png(os.path.join(pictures_directory, saved[0]))
        check(shot.same_as(asked_again), "the screenshot differs from the program's screen")
        check(band_rows(naming) > 0, "no band while the title names the picture")
        check((naming.pixels[-rows:] != with_band.pixels[-rows:]).any(),
              "the band shows the reason, not the picture saved")
        check(not (naming.pixels[:-rows] != with_band.pixels[:-rows]).any(),
              "the band naming the picture changed the window above it")
        xsession.wait_for(lambda: spy.titles()[-1] == REASON, "the reason back in the title",
                          xsession.SCREEN_SECONDS, lambda: f"titles: {spy.titles()}")
        xsession.wait_for(lambda: (run.capture().pixels == with_band.pixels).all() or None,
                          "the reason's band back as it was", xsession.SCREEN_SECONDS, run.report)
        run.type("3")
        run.wait_for_screen(typed_on, "the key typed after the refusal once the band is gone",
                            keep_as=os.path.join(keep_directory, "notice-gone-actual.ppm"))

        run.key("ctrl+q")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after Ctrl+Q: {run.output()}")


if __name__ == "__main__":
    xsession.main(test)
