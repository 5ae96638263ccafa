#!/usr/bin/env python3
"""Measures web sites of the program side by side, in one run, in headless
Chromium on this machine, and prints the figures:

1. Weight: each file of each site as served, and gzipped (gzip -9), as a
   static host would send it compressed.
2. On a phone profile (390 x 844 CSS px at 3 device pixels each, mobile and
   touch, the processor slowed 4 times, 1.6 Mbit/s down and 0.75 up with
   150 ms round trips; the site served uncompressed, as ./run --web serves
   it), the time from the start of navigation to the first chart of
   ?9-15-73 on the canvas (performance.now() at the first putImageData):
   - a first visit, in a fresh browser profile;
   - a repeat visit in the same browser, once its service worker (if the
     site has one) holds the site;
   - a first visit, in a fresh profile, to a shared chart's address,
     ?9-15-73#3-20-1987, whose chart the page types its way to before it
     shows anything (a site that reads no "#" shows today's chart);
   - the floor page: one that fetches the same files as the first visit, in
     as many requests, and draws one canvas; the bytes are its only cost.
   The sites take turns within every round, so that a change of the
   machine's load falls on each alike.
3. Processor time of the renderer (and of the whole browser) while the page
   waits at "Chart NEW date (Y/N)?", 5 s from 1 s after the chart is up: the
   run time of the processes' threads (/proc/PID/task/*/schedstat).

usage: bench/web_measure.py [--runs N] SITE [SITE ...]
   e.g. bench/web_measure.py build-web/site /tmp/web-base/build-web/site
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "web"))
sys.dont_write_bytecode = True

import devtools  # noqa: E402
from webpage import wait_until  # noqa: E402

IDLE_SECONDS = 5.0
QUERY = "?9-15-73"
SHARED = "?9-15-73#3-20-1987"
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1_600_000 / 8, "uploadThroughput": 750_000 / 8}
CPU_SLOWDOWN = 4

RECORD_FIRST_PICTURE = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...values) {
    if (window.firstPictureAt === undefined) window.firstPictureAt = performance.now();
    return put.apply(this, values);
  };
})();"""

# Fetches every file named in FILES, all at once as the page would, then
# draws one 640 x 350 picture.
FLOOR_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="350" style="width:100%"></canvas>
<script>
Promise.all(FILES.map((name) => fetch(name).then((response) => response.arrayBuffer()))).then(() => {
  const context = document.getElementById('c').getContext('2d');
  context.putImageData(new ImageData(640, 350), 0, 0);
});
</script>
<!-- PADDING -->
</body></html>
"""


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


def phone_browser():
    browser = devtools.Browser(PHONE["width"], PHONE["height"])
    browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    browser.call("Emulation.setCPUThrottlingRate", rate=CPU_SLOWDOWN)
    browser.call("Network.enable")
    browser.call("Network.emulateNetworkConditions", **NETWORK)
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_FIRST_PICTURE)
    return browser


def first_picture(browser, url):
    browser.call("Page.navigate", url=url)
    shown = wait_until(lambda: browser.evaluate("window.firstPictureAt"), 120, 0.05)
    if not shown:
        raise RuntimeError(f"nothing reached the canvas of {url}")
    return shown


def requested_files(browser):
    """The site's files the page asked for so far, by name, each once."""
    names = []
    while not browser.events.empty():
        browser.event_log.append(browser.events.get())
    for event in browser.event_log:
        if event.get("method") == "Network.requestWillBeSent":
            path = event["params"]["request"]["url"].split("?")[0].rsplit("/", 1)[-1]
            if path not in names:
                names.append(path)
    return names


def worker_holds_site(browser):
    """True once the page's service worker has cached biorhythm.wasm; at once
    for a site without one."""
    return browser.evaluate(
        "(async () => { const registration = await navigator.serviceWorker.getRegistration();"
        " if (!registration) return 'none';"
        " await navigator.serviceWorker.ready;"
        " return (await caches.match('biorhythm.wasm')) ? 'cached' : null; })()")


def visits(server):
    """First and repeat visit in one browser, and the files of the first."""
    with phone_browser() as browser:
        first = first_picture(browser, server.url("index.html" + QUERY))
        files = requested_files(browser)
        if not wait_until(lambda: worker_holds_site(browser), 120, 0.2):
            raise RuntimeError("the service worker never held the site")
        repeat = first_picture(browser, server.url("index.html" + QUERY + "&again"))
    with phone_browser() as browser:
        shared = first_picture(browser, server.url("index.html" + SHARED))
    return first, repeat, shared, files


def floor_directory(site, files, scratch):
    """A copy of the site's files with the floor page in place of
    index.html, padded to its size."""
    directory = tempfile.mkdtemp(dir=scratch)
    # The service worker is registered once the chart is up, after the time
    # measured.
    fetched = [name for name in files if name not in ("", "index.html", "sw.js")
               and os.path.isfile(os.path.join(site, name))]
    for name in fetched:
        shutil.copy(os.path.join(site, name), directory)
    page = FLOOR_PAGE.replace("FILES", repr(fetched))
    size = os.path.getsize(os.path.join(site, "index.html"))
    page = page.replace("<!-- PADDING -->", "<!--" + "x" * max(0, size - len(page) - 7) + "-->")
    with open(os.path.join(directory, "index.html"), "w") as stream:
        stream.write(page)
    return directory, fetched


def floor_time(directory):
    with devtools.SiteServer(directory) as server, phone_browser() as browser:
        return first_picture(browser, server.url("index.html"))


def idle_use(server):
    """Processor use of the renderer and of the whole browser over
    IDLE_SECONDS at the chart's question, as shares of one core."""
    with devtools.Browser(1024, 800) as browser:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_FIRST_PICTURE)
        browser.call("Page.navigate", url=server.url("index.html" + QUERY))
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


def median(values):
    return statistics.median(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("sites", nargs="+")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()

    print(f"chromium: {devtools.find_chromium()}, {os.cpu_count()} processors, {options.runs} rounds")
    for site in options.sites:
        rows = site_weight(site)
        print(f"{site}:")
        for name, size, compressed in rows:
            print(f"  {name:22} {size / 1024:8.1f} KiB   gzip -9 {compressed / 1024:7.1f} KiB")
        print(f"  site weight: {sum(row[1] for row in rows) / 1024:.1f} KiB, "
              f"gzip -9 {sum(row[2] for row in rows) / 1024:.1f} KiB")

    times = {site: {"first": [], "repeat": [], "shared": [], "floor": []} for site in options.sites}
    with tempfile.TemporaryDirectory(prefix="web-measure-") as scratch:
        servers = [devtools.SiteServer(site) for site in options.sites]
        for server in servers:
            server.__enter__()
        try:
            floors = {}
            for _ in range(options.runs):
                for site, server in zip(options.sites, servers):
                    first, repeat, shared, files = visits(server)
                    if site not in floors:
                        floors[site] = floor_directory(site, files, scratch)
                    times[site]["first"].append(first)
                    times[site]["repeat"].append(repeat)
                    times[site]["shared"].append(shared)
                    times[site]["floor"].append(floor_time(floors[site][0]))
            print(f"phone profile: {PHONE['width']} x {PHONE['height']} CSS px x {PHONE['deviceScaleFactor']}, "
                  f"processor / {CPU_SLOWDOWN}, {NETWORK['downloadThroughput'] * 8 / 1e6:.1f} Mbit/s down, "
                  f"{NETWORK['latency']} ms round trips; medians of {options.runs} (min-max)")
            for site in options.sites:
                first, repeat, shared, floor = (times[site][kind] for kind in ("first", "repeat", "shared", "floor"))
                print(f"{site}:")
                print(f"  first visit  {median(first):7.0f} ms ({min(first):.0f}-{max(first):.0f})")
                print(f"  repeat visit {median(repeat):7.0f} ms ({min(repeat):.0f}-{max(repeat):.0f}), "
                      f"{median(repeat) / median(first):.2f} x the first")
                print(f"  shared chart {median(shared):7.0f} ms ({min(shared):.0f}-{max(shared):.0f}), first visit of "
                      f"{SHARED}")
                requests = len(floors[site][1]) + 1
                print(f"  floor page   {median(floor):7.0f} ms ({min(floor):.0f}-{max(floor):.0f}), "
                      f"{requests} requests: first visit {median(first) / median(floor):.2f} x the floor")
            if len(options.sites) > 1:
                base = options.sites[-1]
                for site in options.sites[:-1]:
                    print(f"first visit of {site}: {median(times[site]['first']) / median(times[base]['first']):.2f} x "
                          f"{base}'s")
                    print(f"shared chart of {site}: "
                          f"{median(times[site]['shared']) / median(times[base]['first']):.2f} x {base}'s first visit")
            for site, server in zip(options.sites, servers):
                renderer, everything = idle_use(server)
                print(f"{site} at the question, {IDLE_SECONDS:.0f} s: renderer {renderer * 100:.2f} % of one core, "
                      f"whole browser {everything * 100:.2f} %")
        finally:
            for server in servers:
                server.__exit__(None, None, None)


if __name__ == "__main__":
    main()
