"""What a user who starts the window from a menu expects of it: Ctrl+F1
shows the window's keys and folders over the picture (never in the
program's screen) until the next key, and the title names Ctrl+F1 at first;
Ctrl+B keeps a chart's birth date in $XDG_CONFIG_HOME/biorhythm/bio, which
the next start without a birth date or ./bio charts, and forgets it again
(biorhythm-shot reads it only with --bio-file); the mouse pointer hides
when still and in full screen, and comes back when moved; the window's
size and place are kept for the next run where they still fit the screen.

usage: window_menu_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import pictures
import xsession
from xsession import check, wait_for, wait_until

CHART_KEYS = "9-15-73\r3-15-1987\r"
CHART_SCRIPT = r"9-15-73\r3-15-1987\r"
HINT = "Biorhythms - Ctrl+F1: the window's keys"
HELP_BLUE = 0x0000AA


def title_of(run):
    return run.session.run(["xdotool", "getwindowname", run.window]).stdout.decode().strip()


def wait_for_titles(spy, wanted, what):
    return wait_for(lambda: wanted(spy.titles()), what, xsession.SCREEN_SECONDS, lambda: f"titles: {spy.titles()}")


def help_shown(capture):
    """Whether the middle of the window is mostly the help's blue, which no
    screen of the program fills."""
    height, width = capture.pixels.shape
    middle = capture.pixels[height * 2 // 5:height * 3 // 5, width * 2 // 5:width * 3 // 5]
    return (middle == HELP_BLUE).mean() > 0.5


def check_help(session, program, shot_program, shots, keep):
    entry = xsession.render_shot(shot_program, shots, "entry")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=CHART_SCRIPT)
    run = xsession.WindowProgram(session, program)
    spy = xsession.TitleSpy(session, run.find_window())
    wait_for_titles(spy, lambda titles: HINT in titles, "the title naming Ctrl+F1")
    run.wait_for_screen(entry, "the entry screen", keep_as=keep("help-entry"))
    run.key("ctrl+F1")
    wait_for(lambda: help_shown(run.capture()), "the help over the entry screen", xsession.SCREEN_SECONDS, run.report)
    # A key the window keeps takes the help away and does its work: the
    # picture saved is the program's screen, without the help.
    pictures_directory = os.path.join(session.environment["HOME"], "Pictures")
    os.makedirs(pictures_directory, exist_ok=True)
    run.key("ctrl+F5")
    saved = wait_until(lambda: os.listdir(pictures_directory), xsession.SCREEN_SECONDS)
    check(saved, f"Ctrl+F5 over the help saved nothing: {run.output()}")
    shot = pictures.read_indexed_png(os.path.join(pictures_directory, saved[0]))
    check(shot.same_as(entry), "the picture saved over the help is not the entry screen alone")
    run.wait_for_screen(entry, "the entry screen once Ctrl+F5 took the help away", keep_as=keep("help-gone"))
    # Any other key only takes the help away: "x" typed would be refused
    # with the birth date it began.
    run.key("ctrl+F1")
    wait_for(lambda: help_shown(run.capture()), "the help again", xsession.SCREEN_SECONDS, run.report)
    run.type("x")
    run.type(CHART_KEYS)
    run.wait_for_screen(chart, "the chart, the key that took the help away not typed", keep_as=keep("help-chart"))
    wait_for_titles(spy, lambda titles: titles[-1] == "Biorhythms", "the window's name back in the title")
    check("cannot chart" not in run.output(), f"a key that took the help away was typed: {run.output()}")
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")


def check_birth_date(session, program, shot_program, shots, keep):
    remembered = os.path.join(session.environment["XDG_CONFIG_HOME"], "biorhythm", "bio")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=CHART_SCRIPT)
    entry = xsession.render_shot(shot_program, shots, "entry")
    today = xsession.render_shot(shot_program, shots, "today", arguments=["9-15-73"])

    # Before a chart there is no birth date to keep.
    run = xsession.WindowProgram(session, program)
    spy = xsession.TitleSpy(session, run.find_window())
    run.wait_for_screen(entry, "the entry screen")
    run.key("ctrl+b")
    wait_for_titles(spy, lambda titles: any("there is none yet" in title for title in titles),
                    "the title saying that there is no chart yet")
    check(not os.path.exists(remembered), "Ctrl+B kept a birth date before any chart")
    run.type(CHART_KEYS)
    run.wait_for_screen(chart, "the chart", keep_as=keep("birth-chart"))
    run.key("ctrl+b")
    wait_for_titles(spy, lambda titles: "Birth date 9-15-73 kept for the next start" in titles,
                    "the title saying the birth date is kept")
    with open(remembered, "rb") as stream:
        check(stream.read() == b"9-15-73\n", f"{remembered} does not hold the birth date")
    wait_for(lambda: f"biorhythm: kept the birth date 9-15-73 in {remembered}\n" in run.output(),
             "the line naming the file kept", xsession.SCREEN_SECONDS, run.report)
    # The key never reached the program: it would have asked again.
    run.wait_for_screen(chart, "the chart after Ctrl+B")
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")

    # A start without a birth date, in a directory without "bio", charts
    # the one kept; Ctrl+B again forgets it.
    run = xsession.WindowProgram(session, program)
    spy = xsession.TitleSpy(session, run.find_window())
    run.wait_for_screen(today, "today's chart of the birth date kept", keep_as=keep("birth-kept"))
    # biorhythm-shot reads it only when asked.
    not_asked = xsession.render_shot(shot_program, shots, "shot-not-asked", environment=session.environment)
    check(not_asked.same_as(entry), "biorhythm-shot read the birth date the window kept without --bio-file")
    asked = xsession.render_shot(shot_program, shots, "shot-asked", options=["--bio-file", remembered])
    check(asked.same_as(today), "biorhythm-shot --bio-file did not chart the birth date kept")
    run.key("ctrl+b")
    wait_for_titles(spy, lambda titles: "Birth date 9-15-73 forgotten" in titles, "the title saying it is forgotten")
    check(wait_until(lambda: not os.path.exists(remembered), xsession.SCREEN_SECONDS), f"{remembered} is still there")
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")

    # A "bio" in the current directory comes first.
    with open(remembered, "wb") as stream:
        stream.write(b"1-2-1950\n")
    run = xsession.WindowProgram(session, program, bio_file=b"9-15-73\n")
    run.find_window()
    run.wait_for_screen(today, "today's chart of ./bio, not of the birth date kept")
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")
    os.remove(remembered)

    run = xsession.WindowProgram(session, program)
    run.find_window()
    run.wait_for_screen(entry, "the entry screen once the birth date is forgotten", keep_as=keep("birth-forgotten"))
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")


def check_pointer(session, program):
    run = xsession.WindowProgram(session, program, arguments=["9-15-73"])
    run.find_window()
    run.focus()
    wait_for(lambda: not xsession.pointer_shown(session), "the pointer hidden while still over the window",
             xsession.SCREEN_SECONDS, run.report)
    for step in range(3):
        session.run(["xdotool", "mousemove_relative", "--", "7", "5"])
        wait_for(lambda: xsession.pointer_shown(session), f"the pointer back after moving ({step + 1})",
                 xsession.SCREEN_SECONDS, run.report)
        wait_for(lambda: not xsession.pointer_shown(session), f"the pointer hidden again ({step + 1})",
                 xsession.SCREEN_SECONDS, run.report)
    run.key("F11")
    check(wait_until(lambda: run.size() == session.size, 10), f"not full screen: {run.size()}")
    wait_for(lambda: not xsession.pointer_shown(session), "the pointer hidden in full screen",
             xsession.SCREEN_SECONDS, run.report)
    session.run(["xdotool", "mousemove_relative", "--", "7", "5"])
    wait_for(lambda: xsession.pointer_shown(session), "the pointer back when moved in full screen",
             xsession.SCREEN_SECONDS, run.report)
    run.key("F11")
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")


def geometry(run):
    shown = run.session.run(["xdotool", "getwindowgeometry", "--shell", run.window]).stdout.decode()
    values = dict(line.split("=", 1) for line in shown.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def read_settings(session):
    path = os.path.join(session.environment["XDG_CONFIG_HOME"], "biorhythm", "settings")
    check(os.path.exists(path), f"no settings kept at {path}")
    with open(path, encoding="utf-8") as stream:
        return dict(line.split("=", 1) for line in stream.read().splitlines() if line and not line.startswith("#"))


def check_window_place(session, program):
    run = xsession.WindowProgram(session, program, arguments=["9-15-73"])
    run.find_window()
    first_size = run.size()
    session.run(["xdotool", "windowsize", "--sync", run.window, "800", "600"])
    session.run(["xdotool", "windowmove", "--sync", run.window, "200", "150"])
    placed = wait_for(lambda: (lambda place: place if place[2:] == (800, 600) else None)(geometry(run)),
                      "the window made 800 x 600", xsession.SCREEN_SECONDS, run.report)
    # Moves end when the window manager says; the place is read once still.
    wait_until(lambda: geometry(run) == placed and geometry(run) == placed, 2)
    placed = geometry(run)
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")
    settings = read_settings(session)
    check(settings.get("window-size") == "800x600", f"the size kept: {settings}")
    check("window-place" in settings, f"no place kept: {settings}")

    run = xsession.WindowProgram(session, program, arguments=["9-15-73"])
    run.find_window()
    restored = wait_for(lambda: (lambda place: place if place == placed else None)(geometry(run)),
                        f"the window opened again at {placed}", xsession.SCREEN_SECONDS,
                        lambda: f"it is at {geometry(run)}. {run.report()}")
    check(restored == placed, f"opened at {restored}")
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")
    # Kept again as it was: no run moves it on by its frame.
    check(read_settings(session) == settings, f"the place moved from one run to the next: {read_settings(session)}, "
          f"then {settings}")

    # A place off every screen (a monitor since unplugged) is not taken:
    # the first size, on the screen.
    path = os.path.join(session.environment["XDG_CONFIG_HOME"], "biorhythm", "settings")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write("window-size=800x600\nwindow-place=3000,100\n")
    run = xsession.WindowProgram(session, program, arguments=["9-15-73"])
    run.find_window()
    x, y, width, height = geometry(run)
    check((width, height) == first_size, f"a place off the screen gave {width} x {height}, not {first_size}")
    check(0 <= x and x + width <= session.size[0] and 0 <= y and y + height <= session.size[1],
          f"the window is at {x},{y}, off the {session.size} screen")
    run.key("ctrl+q")
    check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    xsession.skip_without("xprop")

    def keep(name):
        return os.path.join(keep_directory, f"menu-{name}-actual.ppm")

    shots = xsession.scratch_directory("menu-shots")
    with xsession.XSession() as session:
        check_help(session, program, shot_program, shots, keep)
    with xsession.XSession() as session:
        check_birth_date(session, program, shot_program, shots, keep)
    with xsession.XSession() as session:
        check_pointer(session, program)
    with xsession.XSession() as session:
        check_window_place(session, program)


if __name__ == "__main__":
    xsession.main(test)
