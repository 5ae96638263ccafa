#!/usr/bin/env python3
"""Measures the web page as a user meets it, in headless Chromium on this
machine, and prints the figures:

1. Time from the start of navigation to the chart on the canvas: the page
   loads ?9-15-73 from 127.0.0.1 in a fresh browser profile (nothing
   cached), and the first picture the program puts on the canvas is the
   whole chart with its question; its time is performance.now() at that
   putImageData call, which counts from the start of navigation.
2. Processor time of the page while it waits at "Chart NEW date (Y/N)?" and
   in the line editor of the entry screen, 5 s each, 1 s after the screen is
   up: the run time of the renderer process's threads
   (/proc/PID/task/*/schedstat), and of every process of the browser.
3. The site's weight: each file of build-web/site as served, and gzipped
   (gzip -9), as a static host would send it compressed.

usage: bench/web_measure.py [--site DIRECTORY] [--runs N]
"""

import argparse
import gzip
import os
import statistics
import sys
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "web"))
sys.dont_write_bytecode = True

import devtools  # noqa: E402
from webpage import wait_until  # noqa: E402

IDLE_SECONDS = 5.0

RECORD_FIRST_PICTURE = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...values) {
    if (window.firstPictureAt === undefined) window.firstPictureAt = performance.now();
    return put.apply(this, values);
  };
})();"""


def descendants(root):
    """Every process under root, root included."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stream:
                fields = stream.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(name))
    found = [root]
    index = 0
    while index < len(found):
        found.extend(children.get(found[index], []))
        index += 1
    return found


def cpu_seconds(pid):
    """The run time of all the process's threads, from their schedstat (in
    nanoseconds, finer than the clock ticks of utime and stime)."""
    total = 0
    try:
        for thread in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{thread}/schedstat") as stream:
                total += int(stream.read().split()[0])
    except OSError:
        pass
    return total / 1e9


def is_renderer(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as stream:
            return b"--type=renderer" in stream.read()
    except OSError:
        return False


def first_picture_times(server, runs):
    times = []
    for _ in range(runs):
        with devtools.Browser(1024, 800) as browser:
            browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_FIRST_PICTURE)
            browser.call("Page.navigate", url=server.url("index.html?9-15-73"))
            shown = wait_until(lambda: browser.evaluate("window.firstPictureAt"), 60, 0.05)
            if not shown:
                raise RuntimeError("the chart never reached the canvas")
            times.append(shown)
    return times


def idle_use(server, query):
    """Processor use of the renderer and of the whole browser over
    IDLE_SECONDS, as shares of one core; without a query, of an empty page."""
    with devtools.Browser(1024, 800) as browser:
        if query is not None:
            browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_FIRST_PICTURE)
            browser.call("Page.navigate", url=server.url("index.html" + query))
            if not wait_until(lambda: browser.evaluate("window.firstPictureAt"), 60, 0.05):
                raise RuntimeError("the screen never reached the canvas")
        time.sleep(1.0)
        processes = descendants(browser.process.pid)
        renderers = [pid for pid in processes if is_renderer(pid)]
        start = time.monotonic()
        renderer_before = sum(cpu_seconds(pid) for pid in renderers)
        all_before = sum(cpu_seconds(pid) for pid in processes)
        time.sleep(IDLE_SECONDS)
        elapsed = time.monotonic() - start
        renderer_after = sum(cpu_seconds(pid) for pid in renderers)
        all_after = sum(cpu_seconds(pid) for pid in descendants(browser.process.pid))
        return (renderer_after - renderer_before) / elapsed, (all_after - all_before) / elapsed


def site_weight(site):
    rows = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as stream:
            data = stream.read()
        rows.append((name, len(data), len(gzip.compress(data, compresslevel=9))))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(REPOSITORY, "build-web", "site"))
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()

    print(f"chromium: {devtools.find_chromium()}, {os.cpu_count()} processors")
    rows = site_weight(options.site)
    for name, size, compressed in rows:
        print(f"  {name:16} {size / 1024:8.1f} KiB   gzip -9 {compressed / 1024:7.1f} KiB")
    print(f"site weight: {sum(row[1] for row in rows) / 1024:.1f} KiB, "
          f"gzip -9 {sum(row[2] for row in rows) / 1024:.1f} KiB (goal < 600 KiB uncompressed)")

    with devtools.SiteServer(options.site) as server:
        times = first_picture_times(server, options.runs)
        print(f"navigation to the chart on the canvas, {options.runs} runs: median {statistics.median(times):.1f} ms "
              f"(min {min(times):.1f}, max {max(times):.1f})")
        renderer, everything = idle_use(server, "?9-15-73")
        print(f"at the question, {IDLE_SECONDS:.0f} s: renderer {renderer * 100:.2f} % of one core, "
              f"whole browser {everything * 100:.2f} % (goal < 1 %)")
        renderer, everything = idle_use(server, "")
        print(f"in the line editor of the entry screen, {IDLE_SECONDS:.0f} s: renderer {renderer * 100:.2f} % "
              f"of one core, whole browser {everything * 100:.2f} %")
        renderer, everything = idle_use(server, None)
        print(f"about:blank, for comparison, {IDLE_SECONDS:.0f} s: renderer {renderer * 100:.2f} % "
              f"of one core, whole browser {everything * 100:.2f} %")


if __name__ == "__main__":
    main()
