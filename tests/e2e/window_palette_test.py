"""The window's palettes, switched by Ctrl+F10: high contrast shows the same
screen in the colours biorhythm-shot --palette high-contrast writes, named
in the title (in full screen on the band across the bottom) for a moment;
the screenshot key saves it so; the choice is kept for the next run in the
settings file, and Ctrl+F10 again gives the EGA colours back.

usage: window_palette_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import numpy

import contrast
import pictures
import xsession
from xsession import check, wait_until

DESKTOP = (1920, 1080)
KEYS = "9-15-73\r3-15-1987\r"
BAND = 0x0000AA
TITLES = {"high-contrast": "Palette: high contrast", "ega": "Palette: EGA"}


def title_of(run):
    return run.session.run(["xdotool", "getwindowname", run.window]).stdout.decode().strip()


def switch_palette(run, palette):
    """Ctrl+F10, and the title naming the palette for a moment."""
    run.key("ctrl+F10")
    named = wait_until(lambda: title_of(run) == TITLES[palette], 10, 0.02)
    check(named, f"after Ctrl+F10 the title is {title_of(run)!r}, not {TITLES[palette]!r}")
    back = wait_until(lambda: title_of(run) == "Biorhythms", 10, 0.1)
    check(back, f"the title still names the palette: {title_of(run)!r}")


def read_settings(session):
    path = os.path.join(session.environment["XDG_CONFIG_HOME"], "biorhythm", "settings")
    with open(path, encoding="utf-8") as stream:
        # The window's size and place are kept too; window_menu_test.py
        # follows those.
        return [line for line in stream.read().splitlines()
                if line and not line.startswith("#") and not line.startswith("window-")]


def band_shown(capture):
    """The bottom row is most of it the notice band's colour."""
    return int((capture.pixels[-1] == BAND).sum()) * 2 >= capture.width


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    keep = os.path.join(keep_directory, "palette-actual.ppm")
    shots = xsession.scratch_directory("palette-shots")
    script = KEYS.replace("\r", r"\r")
    ega = xsession.render_shot(shot_program, shots, "ega", keys=script)
    high = xsession.render_shot(shot_program, shots, "high", keys=script, options=["--palette", "high-contrast"])
    check(numpy.array_equal(ega.indices, high.indices), "the two palettes' screens differ in colour numbers")
    faults = contrast.faults(high.palette, 0x000000)
    check(not faults, f"high contrast falls short: {faults}")

    with xsession.XSession(*DESKTOP) as session:
        run = xsession.WindowProgram(session, program)
        run.find_window()
        run.type(KEYS)
        run.wait_for_screen(ega, "the chart in the EGA colours", keep_as=keep)
        switch_palette(run, "high-contrast")
        run.wait_for_screen(high, "the chart in high contrast", keep_as=keep)
        xsession.different_screens_are_told_apart(run.capture(), ega, "the EGA chart")
        check(read_settings(session) == ["scaling=sharp", "full-screen=no", "palette=high-contrast"],
              f"the settings kept: {read_settings(session)}")

        # The screenshot is what the window shows.
        pictures_directory = os.path.join(session.environment["HOME"], "Pictures")
        os.makedirs(pictures_directory)
        run.key("ctrl+F5")
        saved = wait_until(lambda: os.listdir(pictures_directory), xsession.SCREEN_SECONDS)
        check(saved, f"no screenshot saved: {run.output()}")
        check(pictures.read_indexed_png(os.path.join(pictures_directory, saved[0])).same_as(high),
              "the screenshot is not the high-contrast screen")
        run.type("n")
        check(run.wait_for_exit() == 0, f"exit after \"n\": {run.output()}")

        # The next run starts in high contrast; in full screen the band
        # names the palette, and goes.
        run = xsession.WindowProgram(session, program)
        run.find_window()
        run.type(KEYS)
        run.wait_for_screen(high, "the next run's chart in high contrast", keep_as=keep)
        run.key("F11")
        check(wait_until(lambda: run.size() == DESKTOP, 10), f"not full screen: {run.size()}")
        run.key("ctrl+F10")
        xsession.wait_for(lambda: band_shown(run.capture()), "the band naming the palette", xsession.SCREEN_SECONDS,
                          run.report)
        # A screenshot's title, which comes while the band shows, takes the
        # band away with it.
        run.key("ctrl+F5")
        check(wait_until(lambda: len(os.listdir(pictures_directory)) == 2, xsession.SCREEN_SECONDS),
              f"no second screenshot saved: {run.output()}")
        run.wait_for_screen(ega, "the chart in the EGA colours again, the band gone", keep_as=keep)
        run.key("ctrl+q")
        check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")
        check(read_settings(session) == ["scaling=sharp", "full-screen=yes", "palette=ega"],
              f"the settings kept: {read_settings(session)}")


if __name__ == "__main__":
    xsession.main(test)
