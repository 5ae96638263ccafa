"""What the window shows first, and that it waits without waking: the very
first frame the program hands to SDL must be the whole chart (no blank or
half-drawn frame before it), and while it waits at the Y/N question or in
the line editor, nothing arriving, it must not wake up at all.

Frames are seen by the shim of bench/ (loaded with LD_PRELOAD), which keeps
each frame's pixels as they were handed over; wake-ups are the context
switches of all the program's threads in /proc.

usage: window_frames_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY PRESENT_SHIM
"""

import os
import time

import pictures
import xsession
from xsession import check

# A program that polls every 50 ms wakes 40 times in this span; one that
# waits, none, unless the window manager or the server sends something.
QUIET_SECONDS = 2.0
WAKE_UPS_ALLOWED = 5
SETTLE_SECONDS = 1.0
# The program's own two timers of a run's start, after which it has nothing
# of its own to do: the pointer hides after two seconds without motion, and
# the title names Ctrl+F1 for the first five.
START_TIMERS_SECONDS = 5.5


def sanitized(program):
    with open(program, "rb") as stream:
        return b"__asan_init" in stream.read()


def wake_ups(pid):
    total = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/status") as stream:
                for line in stream:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def check_stays_asleep(run, where, started):
    time.sleep(max(SETTLE_SECONDS, started + START_TIMERS_SECONDS - time.monotonic()))
    before = wake_ups(run.process.pid)
    time.sleep(QUIET_SECONDS)
    woken = wake_ups(run.process.pid) - before
    check(woken <= WAKE_UPS_ALLOWED,
          f"{where}: the program woke {woken} times in {QUIET_SECONDS} s with nothing happening")


def frames_shown(directory):
    try:
        with open(os.path.join(directory, "presents")) as stream:
            return len(stream.read().split())
    except FileNotFoundError:
        return 0


def test(arguments):
    program, shot_program, keep_directory, shim = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("frames")
    started = time.time()
    today = time.strftime("%m-%d-%Y", time.localtime(started))
    chart = xsession.render_shot(shot_program, shots, "today", today=today, arguments=["9-15-73"])

    with xsession.XSession() as session:
        frames = xsession.scratch_directory("frames-kept")
        run_started = time.monotonic()
        run = xsession.WindowProgram(session, program, ["9-15-73"], extra_environment={
            "LD_PRELOAD": shim, "PRESENT_SHIM_LOG": os.path.join(frames, "presents"),
            "PRESENT_SHIM_FRAMES": frames})
        check(xsession.wait_until(lambda: frames_shown(frames) >= 1, 15) is not None,
              "no frame was shown within 15 s")
        first = pictures.read_ppm(os.path.join(frames, "frame-0.ppm"))
        comparison = pictures.compare(first, chart)
        if not comparison.matches:
            pictures.write_ppm(os.path.join(keep_directory, "first-frame-actual.ppm"), first)
        check(comparison.matches, "the first frame is not the chart: " + comparison.describe())
        check_stays_asleep(run, "at the Y/N question", run_started)
        run.find_window()
        run.type("n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\", expected 0: {run.output()}")

        # No birth date anywhere: the entry screen's line editor.
        editor_started = time.monotonic()
        editor = xsession.WindowProgram(session, program, [])
        editor.find_window()
        check_stays_asleep(editor, "in the line editor", editor_started)
    check(time.strftime("%m-%d-%Y", time.localtime(time.time())) == today,
          "the date changed while the test ran; run it again")


if __name__ == "__main__":
    import sys
    if sanitized(sys.argv[1]):
        # The sanitizer's runtime must be the first library loaded; the
        # shim would come before it.
        print("skipped: a sanitized build cannot load the frame shim")
        sys.exit(xsession.SKIPPED)
    xsession.main(test)
