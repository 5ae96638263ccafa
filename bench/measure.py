#!/usr/bin/env python3
"""Measures the two programs as a user meets them, on this machine, in one
run, and prints the figures:

1. Whole-process time of biorhythm-shot drawing the road example chart
   (9-15-73 on 15 March 1987) into a PNG, beside gnuplot (pngcairo) drawing
   the same three cycles over the same 39 days, a frame, a legend and a
   title into a 640 x 350 PNG, and beside /bin/true: hyperfine, the three
   commands taken in turn in rounds of a few runs each, so that a change in
   the machine's load falls on all three alike, each round after 30 ms of
   work that is not timed and with another command first; medians and
   their ratios. Once as the system places the processes, once with all of
   them held to one processor. Each version's biorhythm-shot runs from a
   copy in the work folder, as it runs once installed.
2. The cost of one chart in a long run: the processor time of biorhythm-shot
   drawing 1,000 charts (the answer "y" and an empty chart date, 999 times)
   against one chart.
3. Time from starting the window program to the frame that shows the chart,
   beside a minimal SDL2 program (bench/MinimalWindow.cpp) that opens a
   window of the same size and shows one 640 x 350 texture, starting SDL
   as the window program does (the same Compose cache, hints and session
   bus address), both under Xvfb + openbox with the same environment, run
   in turn: a shim loaded with LD_PRELOAD (bench/PresentShim.cpp) notes the
   CLOCK_MONOTONIC time of every frame handed to SDL, against the time just
   before the process was started. A run with the frames read back first
   finds which frame shows the chart. Run as root, this is taken as root
   and again as a normal user (uid and gid 65534, no other groups, a home
   of its own), whose Compose table libX11 keeps in a cache: root's it
   never does.
4. System calls while the window program waits: strace -c -f -p for 5 s at
   the Y/N question and in the line editor of the entry screen, once the
   window's own timers of its first seconds have run (the pointer hidden
   after two seconds still, the title's mention of Ctrl+F1 gone after
   five).
5. Peak memory: VmHWM from /proc/PID/status of the window program and of
   the minimal program once their picture is up; the maximum resident set
   size (GNU time) of biorhythm-shot and gnuplot.
6. The PNG encoder, as biorhythm-shot meets it: the road chart written at
   --scale 1, at --scale 8 (64 times the pixels) and with --aspect (the
   window's 4:3 picture in RGB colours), each beyond /bin/true (an empty
   process), taken in turn as in 1; the instructions of the encoder itself
   in each (callgrind, counting only within encodePng and what it calls);
   and the files' sizes, and whether each version writes the same bytes.
   With --encoder-only, only this.

Installs what it needs (gnuplot-nox, hyperfine, strace, time, xvfb,
openbox, xdotool, x11-apps, wmctrl, valgrind) with apt-get when they are
missing.

With --before DIRECTORY (the build tree of an earlier version), every
figure of the two programs is taken for that version too, in the same runs,
taken in turn with the others.

usage: bench/measure.py [--build DIRECTORY] [--before DIRECTORY] [--runs N] [--encoder-only]
"""

import argparse
import json
import os
import platform
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree

import pictures  # noqa: E402  (the window tests' screen reader and comparison)
import xsession  # noqa: E402  (their private X server with a window manager)

PACKAGES = {
    "gnuplot": "gnuplot-nox",
    "hyperfine": "hyperfine",
    "strace": "strace",
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "xwd": "x11-apps",
    "wmctrl": "wmctrl",
    "valgrind": "valgrind",
}

BIRTH_DATE = "9-15-73"
TODAY = "03-15-1987"
DAYS_LIVED = 4929  # from 15 September 1973 to 15 March 1987
LONG_RUN_CHARTS = 1000
STRACE_SECONDS = 5
# What the window does of itself after it starts: the pointer hides after
# two seconds without motion, the title drops Ctrl+F1 after five. Waiting
# is what follows.
SETTLED_SECONDS = 6
ROUND_RUNS = 5  # runs of each command in one hyperfine round

GNUPLOT_SCRIPT = """\
set terminal pngcairo size 640,350
set output "{output}"
set title "Chart for March 15, 1987 - Born September 15, 1973 - You have lived 4929 days"
set border
set key top right
set xrange [0:38]
set yrange [-1.2:1.2]
set xlabel "days from March 8, 1987"
set samples 100
first = {first_day}.0
plot sin(2*pi*(first + x)/23) title "Physical" with lines, \\
     sin(2*pi*(first + x)/33) title "Intellectual" with lines, \\
     sin(2*pi*(first + x)/28) title "Emotional" with lines
"""

GNU_TIME = "/usr/bin/time"


def ensure_packages():
    missing = {package for tool, package in PACKAGES.items() if shutil.which(tool) is None}
    if not os.access(GNU_TIME, os.X_OK):
        missing.add("time")
    missing = sorted(missing)
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print("installing: " + " ".join(missing), file=sys.stderr)
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    lock = ["-o", "DPkg::Lock::Timeout=600"]
    subprocess.run([*sudo, "apt-get", *lock, "update", "-qq"], check=True, env=environment)
    subprocess.run([*sudo, "apt-get", *lock, "install", "-y", "-qq", "--no-install-recommends", *missing],
                   check=True, env=environment)


def tool_version(command):
    completed = subprocess.run(command, capture_output=True, text=True)
    return (completed.stdout or completed.stderr).strip().splitlines()[0]


def peak_memory_kib(command, cwd):
    """Runs command to its end under GNU time; its maximum resident set size
    in KiB. (wait4 straight from this process would count the pages of the
    Python process it was forked from.)"""
    report = os.path.join(cwd, "peak-memory")
    subprocess.run([GNU_TIME, "--format", "%M", "--output", report, *command], cwd=cwd, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as stream:
        return int(stream.read().split()[-1])


# Every hyperfine round begins slower: for some 20 ms after it starts, the
# runs of whatever command comes first take up to half a millisecond more
# here (the same biorhythm-shot binary measured 1.96 ms first in its round
# and 1.53 ms last). So each round first runs this, for 30 ms of work whose
# times are not kept, and the measured commands take turns at being first.
SETTLING_COMMAND = [sys.executable, "-c",
                    "import time\nstart = time.monotonic()\nwhile time.monotonic() - start < 0.03: pass"]
SETTLING_NAME = "settling"


def interleaved_times(commands, work, runs, processor=None, pinned_to=None):
    """Seconds of each run of each named command: hyperfine in rounds of
    ROUND_RUNS runs of every command, so that all of them meet the same
    moments of the machine, each round after SETTLING_COMMAND and with the
    commands in an order turned by one place from the round before. With
    `processor` (a dictionary), also each round's mean processor time
    (user + system) of each command, there. With `pinned_to` (a processor
    number), hyperfine and every command run on that one processor only."""
    times = {name: [] for name in commands}
    results = os.path.join(work, "hyperfine.json")
    rounds = max(1, (runs + ROUND_RUNS - 1) // ROUND_RUNS)
    names = list(commands)
    for number in range(rounds):
        arguments = ["hyperfine", "--shell=none", "--warmup", "3" if number == 0 else "1",
                     "--runs", str(ROUND_RUNS), "--style", "none", "--export-json", results,
                     "--command-name", SETTLING_NAME, shlex.join(SETTLING_COMMAND)]
        turn = number % len(names)
        for name in names[turn:] + names[:turn]:
            arguments += ["--command-name", name, shlex.join(commands[name])]
        pin = (lambda: os.sched_setaffinity(0, {pinned_to})) if pinned_to is not None else None
        subprocess.run(arguments, check=True, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       preexec_fn=pin)
        with open(results) as stream:
            for entry in json.load(stream)["results"]:
                if entry["command"] == SETTLING_NAME:
                    continue
                times[entry["command"]] += entry["times"]
                if processor is not None:
                    processor.setdefault(entry["command"], []).append(entry["user"] + entry["system"])
    return times


def measure_process_times(shots, work, runs):
    """Medians of the whole-process times of each version's biorhythm-shot,
    of gnuplot and of /bin/true, in ms, as the system places the processes
    and again with all of them on one processor; peak memory and file
    sizes. A process placed on a processor that has just run the one
    before it runs a little faster: the two figures bound what a user
    meets."""
    plot = os.path.join(work, "gnuplot.png")
    script = os.path.join(work, "chart.gp")
    with open(script, "w") as stream:
        stream.write(GNUPLOT_SCRIPT.format(output=plot, first_day=DAYS_LIVED - 7))
    commands = {}
    for version, shot in shots.items():
        commands[version] = [shot, "--today", TODAY, "--out", os.path.join(work, f"shot-{version}.png"), BIRTH_DATE]
    commands["gnuplot"] = ["gnuplot", script]
    commands["true"] = ["/bin/true"]
    times = interleaved_times(commands, work, runs)
    pinned = interleaved_times(commands, work, runs, pinned_to=max(os.sched_getaffinity(0)))
    median = statistics.median
    results = {"runs": len(times["true"]), "ms": {name: median(values) * 1000 for name, values in times.items()},
               "pinned_ms": {name: median(values) * 1000 for name, values in pinned.items()},
               "peak_kib": {}, "png_bytes": {}}
    for version in shots:
        results["peak_kib"][version] = peak_memory_kib(commands[version], work)
        results["png_bytes"][version] = os.path.getsize(commands[version][4])
    results["peak_kib"]["gnuplot"] = peak_memory_kib(commands["gnuplot"], work)
    results["png_bytes"]["gnuplot"] = os.path.getsize(plot)
    return results


def measure_chart_cost(shots, work, runs):
    """Microseconds of processor time one more chart adds to a run of each
    version, from the medians over the rounds of a run of LONG_RUN_CHARTS
    charts and of a run of one. (Processor time rather than wall time: a
    long run meets more of the machine's other work.)"""
    commands = {}
    for version, shot in shots.items():
        commands[f"{version} one"] = [shot, "--today", TODAY, "--out", os.path.join(work, "one.png"), BIRTH_DATE]
        commands[f"{version} many"] = [shot, "--today", TODAY, "--keys", "y\\r" * (LONG_RUN_CHARTS - 1),
                                      "--out", os.path.join(work, "many.png"), BIRTH_DATE]
    processor = {}
    interleaved_times(commands, work, max(runs // 2, ROUND_RUNS), processor)
    median = statistics.median
    return {version: (median(processor[f"{version} many"]) - median(processor[f"{version} one"]))
            / (LONG_RUN_CHARTS - 1) * 1e6 for version in shots}


# The pictures the encoder is measured on, as biorhythm-shot's options.
ENCODER_PICTURES = {"--scale 1": [], "--scale 8": ["--scale", "8"], "--aspect": ["--aspect"]}
# The encoder's entry in every version since the first: callgrind counts
# only within it.
ENCODER_FUNCTION = "biorhythm::encodePng(biorhythm::Picture const&)"


def encoder_instructions(command, work):
    """The instructions biorhythm-shot spends in the encoder (encodePng and
    what it calls), counted by callgrind: the same in every run."""
    report = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={report}",
                    f"--toggle-collect={ENCODER_FUNCTION}", *command], cwd=work, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as stream:
        for line in stream:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("callgrind wrote no total")


def measure_encoder(shots, work, runs):
    """For each version's biorhythm-shot and each of ENCODER_PICTURES: the
    median whole-process time in ms, taken in turn with the others and with
    /bin/true; the encoder's instructions; the file's size, and whether
    every version wrote the same bytes."""
    commands = {"true": ["/bin/true"]}
    outputs = {}
    for version, shot in shots.items():
        for picture, options in ENCODER_PICTURES.items():
            name = f"{version} {picture}"
            outputs[name] = os.path.join(work, f"encoded-{version}-{picture.strip('-').replace(' ', '')}.png")
            commands[name] = [shot, "--today", TODAY, *options, "--out", outputs[name], BIRTH_DATE]
    times = interleaved_times(commands, work, runs)
    results = {"ms": {name: statistics.median(values) * 1000 for name, values in times.items()},
               "instructions": {}, "png_bytes": {}, "same_bytes": {}}
    for name, output in outputs.items():
        results["instructions"][name] = encoder_instructions(commands[name], work)
        results["png_bytes"][name] = os.path.getsize(output)
    for picture in ENCODER_PICTURES:
        contents = set()
        for version in shots:
            with open(outputs[f"{version} {picture}"], "rb") as stream:
                contents.add(stream.read())
        results["same_bytes"][picture] = len(contents) == 1
    return results


def print_encoder(encoder, versions):
    empty = encoder["ms"]["true"]
    print(f"  the PNG encoder: biorhythm-shot beyond /bin/true ({empty:.3f} ms); the encoder's instructions; "
          "the file")
    for picture in ENCODER_PICTURES:
        print(f"    {picture}:" + ("" if len(versions) < 2 else
                                  "  the same bytes" if encoder["same_bytes"][picture] else "  other bytes"))
        for version in versions:
            name = f"{version} {picture}"
            beyond = encoder["ms"][name] - empty
            print(f"      {version:8s}{encoder['ms'][name]:10.3f} ms ({beyond:.3f} beyond)"
                  f"{encoder['instructions'][name]:14,d} instructions{encoder['png_bytes'][name]:10,d} B")
    if len(versions) == 2:
        for picture in ENCODER_PICTURES:
            now, before = (encoder["instructions"][f"{version} {picture}"] for version in versions)
            print(f"    {picture}: encoder instructions now / {versions[1]} {now / before:.2f} x")


# The normal user the window is measured as beside root: nobody's ids.
NORMAL_USER_ID = 65534


class Account:
    """Whom the window programs run as: the one running this script, or a
    normal user (as root only) with a home of its own under `work`, made
    anew for each run of this script, so that the first, uncounted start of
    each program fills its caches there."""

    def __init__(self, label, user_id=None, work=None):
        self.label = label
        self.user_id = user_id
        self.home = None
        if user_id is not None:
            self.home = tempfile.mkdtemp(prefix="home-", dir=work)
            os.chown(self.home, user_id, user_id)

    def environment(self, session_environment):
        if self.home is None:
            return dict(session_environment)
        # What a user's login gives: HOME, and the base directories under it.
        return dict(session_environment, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                    XDG_CACHE_HOME=os.path.join(self.home, ".cache"))

    def process_options(self, directory):
        if self.user_id is None:
            return {}
        os.chown(directory, self.user_id, self.user_id)
        return {"user": self.user_id, "group": self.user_id, "extra_groups": []}


def accounts_to_measure(work):
    """Root measures as root and as a normal user; anyone else as themself."""
    if os.geteuid() != 0:
        return [Account("this user")]
    # The user must reach the programs, the shim and the scratch folders.
    os.chmod(work, 0o755)
    return [Account("root"), Account("a normal user", NORMAL_USER_ID, work)]


class Presents:
    """Starts window programs with the frame shim, as `account`."""

    def __init__(self, session, shim, work, account):
        self.session = session
        self.shim = shim
        self.work = work
        self.account = account

    def start(self, command, keep_frames=False):
        """The process and a function giving the milliseconds from just
        before its start to each of its frames so far. The window program
        and the minimal one get the same environment."""
        directory = tempfile.mkdtemp(prefix="run-", dir=self.work)
        options = self.account.process_options(directory)
        log = os.path.join(directory, "presents")
        environment = dict(self.account.environment(self.session.environment), LD_PRELOAD=self.shim,
                           PRESENT_SHIM_LOG=log)
        if keep_frames:
            environment["PRESENT_SHIM_FRAMES"] = directory
        started = time.monotonic_ns()
        process = subprocess.Popen(command, cwd=directory, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)

        def frames():
            try:
                with open(log) as stream:
                    return [(int(line) - started) / 1e6 for line in stream.read().split()]
            except FileNotFoundError:
                return []
        return process, frames, directory

    @staticmethod
    def wait_for(process, frames, count, timeout_seconds=20):
        deadline = time.monotonic() + timeout_seconds
        while True:
            shown = frames()
            if len(shown) >= count:
                return shown
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{process.args[0]} showed {len(shown)} frames, not {count}")
            time.sleep(0.002)

    @staticmethod
    def stop(process):
        process.send_signal(signal.SIGKILL)
        process.wait()


def chart_frame(presents, program, chart):
    """Which frame (from 1) first shows the whole chart screen, and the size
    of the window."""
    process, frames, directory = presents.start([program, BIRTH_DATE], keep_frames=True)
    try:
        deadline = time.monotonic() + 20
        number = 0
        while time.monotonic() < deadline:
            shown = frames()
            while number < len(shown):
                capture = pictures.read_ppm(os.path.join(directory, f"frame-{number}.ppm"))
                number += 1
                if pictures.compare(capture, chart).matches:
                    return number, (capture.width, capture.height)
            time.sleep(0.01)
        raise RuntimeError(f"none of the {number} frames of {program} showed the chart")
    finally:
        presents.stop(process)


def vm_hwm_kib(pid):
    with open(f"/proc/{pid}/status") as stream:
        for line in stream:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def system_calls(pid, seconds):
    """Number of system calls of the process and its threads over `seconds`
    (strace -c -f -p), and the summary strace wrote."""
    summary = os.path.join(tempfile.mkdtemp(prefix="strace-"), "summary")
    tracer = subprocess.Popen(["strace", "-c", "-f", "-p", str(pid), "-o", summary],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    tracer.send_signal(signal.SIGINT)
    tracer.wait(timeout=30)
    with open(summary) as stream:
        text = stream.read()
    total = 0
    for line in text.splitlines():
        fields = line.split()
        if fields and fields[-1] == "total":
            total = int(fields[3] if len(fields) >= 5 and not fields[3].isalpha() else fields[2])
    shutil.rmtree(os.path.dirname(summary), ignore_errors=True)
    return total, text


def measure_window(programs, minimal, shim, shot, work, runs, account):
    """For each version of the window program and the minimal SDL2 program,
    run as `account`: the frame that first shows the chart, the times to
    it, the peak memory, and the system calls while waiting."""
    today_chart = os.path.join(work, "today.png")
    subprocess.run([shot, "--out", today_chart, BIRTH_DATE], check=True, cwd=work)
    chart = pictures.read_indexed_png(today_chart)
    results = {"chart_frame": {}, "start_ms": {}, "peak_kib": {}, "question_calls": {}, "editor_calls": {},
               "summaries": {}}
    with xsession.XSession() as session:
        presents = Presents(session, shim, work, account)
        commands = {}
        size = None
        for version, program in programs.items():
            frame, size = chart_frame(presents, program, chart)
            results["chart_frame"][version] = frame
            commands[version] = ([program, BIRTH_DATE], frame)
        results["window_size"] = size
        commands["minimal"] = ([minimal, str(size[0]), str(size[1])], 1)
        start = {name: [] for name in commands}
        peak = {name: [] for name in commands}
        # The first start of each fills the caches; it is not counted.
        for number in range(runs + 1):
            for name, (command, count) in commands.items():
                process, frames, _ = presents.start(command)
                shown = presents.wait_for(process, frames, count)
                if number > 0:
                    start[name].append(shown[count - 1])
                # The picture is up; let the program settle into its wait.
                time.sleep(0.3)
                peak[name].append(vm_hwm_kib(process.pid))
                presents.stop(process)
        results["start_ms"] = start
        results["peak_kib"] = {name: max(values) for name, values in peak.items()}

        for version, program in programs.items():
            process, frames, _ = presents.start([program, BIRTH_DATE])
            presents.wait_for(process, frames, results["chart_frame"][version])
            time.sleep(SETTLED_SECONDS)
            results["question_calls"][version], question = system_calls(process.pid, STRACE_SECONDS)
            presents.stop(process)

            # No birth date anywhere: the entry screen waits in the line editor.
            process, frames, _ = presents.start([program])
            presents.wait_for(process, frames, 1)
            time.sleep(SETTLED_SECONDS)
            results["editor_calls"][version], editor = system_calls(process.pid, STRACE_SECONDS)
            presents.stop(process)
            results["summaries"][version] = (question, editor)
    return results


def describe_machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as stream:
        for line in stream:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} cores, Linux {platform.release()}"


def installed_copies(shots, work):
    """Each version's biorhythm-shot copied into `work`, as installing it
    writes it, and measured from there: the same bytes take some 18 us
    (2 %) longer a run from the file the linker wrote, in the build tree of
    either version, than from a copy of it (side by side in one run of 300),
    and a user runs the installed copy, as every process here runs
    /bin/true."""
    copies = {}
    for version, shot in shots.items():
        folder = os.path.join(work, "installed", version)
        os.makedirs(folder)
        copies[version] = os.path.join(folder, "biorhythm-shot")
        shutil.copy(shot, copies[version])
    return copies


def programs_in(build):
    """The window program and biorhythm-shot of a build tree (biorhythm-shot
    sat in src/app in older trees)."""
    shot = os.path.join(build, "biorhythm-shot")
    if not os.access(shot, os.X_OK):
        shot = os.path.join(build, "src", "app", "biorhythm-shot")
    return os.path.join(build, "biorhythm"), shot


def print_process_rows(row, versions, process, chart_us):
    ms = process["ms"]
    row(f"biorhythm-shot, whole process, median of {process['runs']}",
        [f"{ms[version]:.3f} ms" for version in versions])
    row("gnuplot / biorhythm-shot", [f"{ms['gnuplot'] / ms[version]:.1f} x" for version in versions])
    row("biorhythm-shot / /bin/true", [f"{ms[version] / ms['true']:.2f} x" for version in versions])
    pinned = process["pinned_ms"]
    row("  ... all on one processor", [f"{pinned[version]:.3f} ms" for version in versions])
    row("  ... gnuplot / biorhythm-shot", [f"{pinned['gnuplot'] / pinned[version]:.1f} x" for version in versions])
    row("  ... biorhythm-shot / /bin/true", [f"{pinned[version] / pinned['true']:.2f} x" for version in versions])
    row(f"one more chart in a run of {LONG_RUN_CHARTS} (processor)", [f"{chart_us[version]:.0f} us"
                                                                     for version in versions])


def print_process_tail(row, versions, process):
    ms = process["ms"]
    pinned = process["pinned_ms"]
    row("biorhythm-shot peak memory (max RSS)", [f"{process['peak_kib'][version] / 1024:.1f} MiB"
                                                 for version in versions])
    row("biorhythm-shot PNG size", [f"{process['png_bytes'][version]} B" for version in versions])
    print()
    print(f"  gnuplot {ms['gnuplot']:.2f} ms, {process['peak_kib']['gnuplot'] / 1024:.1f} MiB, "
          f"{process['png_bytes']['gnuplot']} B; /bin/true {ms['true']:.3f} ms")
    print(f"  on one processor: gnuplot {pinned['gnuplot']:.2f} ms, /bin/true {pinned['true']:.3f} ms")


def print_window_rows(row, versions, window, label):
    median = statistics.median
    start = window["start_ms"]
    print(f"  as {label}:")
    row(f"start to the chart's frame, median of {len(start['minimal'])}",
        [f"{median(start[version]):.1f} ms" for version in versions])
    row("  ... that frame", [str(window["chart_frame"][version]) for version in versions])
    row("  ... / the minimal SDL2 program", [f"{median(start[version]) / median(start['minimal']):.2f} x"
                                             for version in versions])
    row(f"system calls at the Y/N question, {STRACE_SECONDS} s", [str(window["question_calls"][version])
                                                               for version in versions])
    row(f"system calls in the line editor, {STRACE_SECONDS} s", [str(window["editor_calls"][version])
                                                              for version in versions])
    row("window peak memory through one chart (VmHWM)", [f"{window['peak_kib'][version] / 1024:.1f} MiB"
                                                         for version in versions])


def print_window_tail(versions, window, label):
    start = window["start_ms"]
    median = statistics.median
    print(f"  as {label}: minimal SDL2 program {median(start['minimal']):.1f} ms to its frame "
          f"({min(start['minimal']):.1f} to {max(start['minimal']):.1f}), "
          f"{window['peak_kib']['minimal'] / 1024:.1f} MiB")
    for version in versions:
        print(f"    biorhythm {version}: {min(start[version]):.1f} to {max(start[version]):.1f} ms to the chart")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPOSITORY, "build"))
    parser.add_argument("--before", help="the build tree of an earlier version, measured alongside")
    parser.add_argument("--runs", type=int, default=40, help="timed runs of each command (default 40)")
    parser.add_argument("--syscalls", action="store_true", help="also print strace's summaries")
    parser.add_argument("--window-only", action="store_true",
                        help="only the window's figures (3 to 5 above, peak memory of the window)")
    parser.add_argument("--encoder-only", action="store_true", help="measure only the PNG encoder (6 above)")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    program, shot = programs_in(build)
    minimal = os.path.join(build, "bench", "minimal_window")
    shim = os.path.join(build, "bench", "libpresent_shim.so")
    if not all(os.access(path, os.R_OK) for path in (program, shot, minimal, shim)):
        subprocess.run([os.path.join(REPOSITORY, "scripts", "build")], check=True,
                       env=dict(os.environ, BUILD_DIR=build))
    ensure_packages()
    if arguments.encoder_only:
        shots = {"now": shot}
        if arguments.before:
            shots["before"] = programs_in(os.path.abspath(arguments.before))[1]
        with tempfile.TemporaryDirectory(prefix="biorhythm-measure-") as work:
            encoder = measure_encoder(installed_copies(shots, work), work, arguments.runs)
        print(f"machine: {describe_machine()}")
        print_encoder(encoder, list(shots))
        return
    programs = {"now": program}
    shots = {"now": shot}
    if arguments.before:
        programs["before"], shots["before"] = programs_in(os.path.abspath(arguments.before))
    versions = list(programs)

    with tempfile.TemporaryDirectory(prefix="biorhythm-measure-") as work:
        copies = installed_copies(shots, work)
        if not arguments.window_only:
            process = measure_process_times(copies, work, arguments.runs)
            chart_us = measure_chart_cost(copies, work, arguments.runs)
        windows = [(account, measure_window(programs, minimal, shim, shot, work, min(arguments.runs, 20), account))
                   for account in accounts_to_measure(work)]
        if not arguments.window_only:
            encoder = measure_encoder(copies, work, arguments.runs)

    def row(label, values, unit=""):
        print(f"  {label:44s}" + "".join(f"{value:>14s}" for value in values) + unit)

    print(f"machine: {describe_machine()}")
    if not arguments.window_only:
        print(f"peer: {tool_version(['gnuplot', '--version'])}, pngcairo; "
              f"timer: {tool_version(['hyperfine', '--version'])}")
    window_size = windows[0][1]["window_size"]
    print(f"window: {window_size[0]} x {window_size[1]} under Xvfb + openbox")
    print()
    row("", versions)
    if not arguments.window_only:
        print_process_rows(row, versions, process, chart_us)
    for account, window in windows:
        print_window_rows(row, versions, window, account.label)
    if arguments.window_only:
        print()
    else:
        print_process_tail(row, versions, process)
    for account, window in windows:
        print_window_tail(versions, window, account.label)
    if not arguments.window_only:
        print_encoder(encoder, versions)
    if arguments.syscalls:
        for account, window in windows:
            for version in versions:
                print(f"{version}, as {account.label}:")
                for summary in window["summaries"][version]:
                    print(summary)


if __name__ == "__main__":
    main()
