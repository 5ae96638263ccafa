"""A headless Chromium driven through its DevTools protocol over
--remote-debugging-pipe (messages as JSON, each ended by a zero byte, on
file descriptors 3 and 4): no port to find, no WebSocket and nothing beyond
Python's standard library. Also the static server the page is loaded from.
"""

import base64
import fcntl
import functools
import http.server
import json
import os
import queue
import select
import signal
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM_NAMES = ("chromium", "chromium-browser", "google-chrome")


def find_chromium():
    for name in CHROMIUM_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


class ProtocolError(RuntimeError):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class SiteServer:
    """The site directory served on 127.0.0.1 at a port of its own."""

    def __init__(self, directory):
        self.directory = os.path.abspath(directory)
        handler = functools.partial(QuietHandler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exception):
        self.server.shutdown()
        self.server.server_close()

    def url(self, path="index.html"):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{path}"


def _lifted(descriptor):
    """A copy of the descriptor above 10, so that placing the pipes on 3 and
    4 in the child can neither overwrite one with the other nor meet a pipe
    end already on 3 or 4, whose close-on-exec flag dup2 would keep."""
    lifted = fcntl.fcntl(descriptor, fcntl.F_DUPFD_CLOEXEC, 11)
    os.close(descriptor)
    return lifted


class SpawnedProcess:
    """A child started by os.posix_spawn, which places descriptors without
    running Python in the child (unsafe while this process has threads, as
    preexec_fn would be); waited for through a pidfd, without polling."""

    def __init__(self, arguments, placed):
        actions = [(os.POSIX_SPAWN_OPEN, number, os.devnull, os.O_RDWR, 0) for number in (0, 1, 2)]
        actions += [(os.POSIX_SPAWN_DUP2, source, target) for source, target in placed]
        self.pid = os.posix_spawn(arguments[0], arguments, os.environ, file_actions=actions)
        self.returncode = None

    def wait(self, timeout=None):
        if self.returncode is not None:
            return self.returncode
        descriptor = os.pidfd_open(self.pid)
        try:
            ready, _, _ = select.select([descriptor], [], [], timeout)
        finally:
            os.close(descriptor)
        if not ready:
            raise subprocess.TimeoutExpired(self.pid, timeout)
        _, status = os.waitpid(self.pid, 0)
        self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def kill(self):
        if self.returncode is None:
            os.kill(self.pid, signal.SIGKILL)


class Browser:
    """One headless browser with one page attached."""

    def __init__(self, width=1024, height=800):
        chromium = find_chromium()
        if chromium is None:
            raise FileNotFoundError("no chromium found")
        self.profile = tempfile.mkdtemp(prefix="biorhythm-chromium-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.makedirs(self.downloads)
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()
        to_browser_read = _lifted(to_browser_read)
        from_browser_write = _lifted(from_browser_write)

        arguments = [
            chromium, "--headless=new", "--remote-debugging-pipe",
            f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--no-default-browser-check", "--disable-gpu",
            "--hide-scrollbars", "--mute-audio", "about:blank",
        ]
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root.
            arguments.insert(1, "--no-sandbox")
        # Chromium reads its commands from descriptor 3 and answers on 4.
        self.process = SpawnedProcess(arguments, [(to_browser_read, 3), (from_browser_write, 4)])
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.writer = os.fdopen(to_browser_write, "wb", buffering=0)
        self.reader = os.fdopen(from_browser_read, "rb", buffering=0)
        self.next_id = 0
        self.replies = {}
        self.events = queue.Queue()
        self.lock = threading.Condition()
        self.listener = threading.Thread(target=self._listen, daemon=True)
        self.listener.start()
        self.session = None
        self.event_log = []
        target = self.call("Target.createTarget", url="about:blank", session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True,
                                 session=False)["sessionId"]
        self.target = target
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.downloads,
                  eventsEnabled=True, session=False)

    def _listen(self):
        buffer = b""
        while True:
            try:
                chunk = self.reader.read(65536)
            except OSError:
                chunk = b""
            if not chunk:
                with self.lock:
                    self.replies[None] = {"error": {"message": "the browser closed its pipe"}}
                    self.lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                if "id" in data:
                    with self.lock:
                        self.replies[data["id"]] = data
                        self.lock.notify_all()
                else:
                    self.events.put(data)

    def call(self, method, session=True, timeout=60, **parameters):
        """Calls the method in the page's session, in the browser's (session
        False) or in another tab's (its session id)."""
        with self.lock:
            self.next_id += 1
            message_id = self.next_id
        message = {"id": message_id, "method": method, "params": parameters}
        if isinstance(session, str):
            message["sessionId"] = session
        elif session and self.session:
            message["sessionId"] = self.session
        self.writer.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.lock:
            while message_id not in self.replies:
                if None in self.replies:
                    raise ProtocolError(f"{method}: {self.replies[None]['error']['message']}")
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise ProtocolError(f"{method}: no answer in {timeout} s")
                self.lock.wait(remaining)
            reply = self.replies.pop(message_id)
        if "error" in reply:
            raise ProtocolError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def wait_for_event(self, method, timeout=60, accept=lambda parameters: True):
        """The parameters of the next event of that kind that `accept` takes;
        other events are kept in event_log."""
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise ProtocolError(f"no {method} event in {timeout} s")
            try:
                event = self.events.get(timeout=remaining)
            except queue.Empty:
                continue
            self.event_log.append(event)
            if event.get("method") == method and accept(event.get("params", {})):
                return event.get("params", {})

    def evaluate(self, expression, timeout=60, session=True):
        result = self.call("Runtime.evaluate", session=session, expression=expression, returnByValue=True,
                           awaitPromise=True, timeout=timeout)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression[:60]}...: {result['exceptionDetails']}")
        return result["result"].get("value")

    def new_tab(self):
        """Another tab of this browser: the same profile, so the same storage,
        caches and service workers."""
        return Tab(self)

    def screenshot(self):
        """The page as the user sees it, PNG bytes."""
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=10)
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.writer.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


class Tab:
    """A second tab of a Browser, driven as the browser's own page is (its
    events arrive with the others')."""

    def __init__(self, browser):
        self.browser = browser
        self.target = browser.call("Target.createTarget", url="about:blank", session=False)["targetId"]
        self.session = browser.call("Target.attachToTarget", targetId=self.target, flatten=True,
                                    session=False)["sessionId"]
        self.events = browser.events
        self.event_log = browser.event_log
        self.downloads = browser.downloads
        self.call("Page.enable")
        self.call("Runtime.enable")

    def call(self, method, session=True, timeout=60, **parameters):
        return self.browser.call(method, session=self.session if session is True else session, timeout=timeout,
                                 **parameters)

    def evaluate(self, expression, timeout=60):
        return self.browser.evaluate(expression, timeout=timeout, session=self.session)

    def wait_for_event(self, method, timeout=60, accept=lambda parameters: True):
        return self.browser.wait_for_event(method, timeout, accept)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target, session=False)
