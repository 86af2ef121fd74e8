"""A small driver of headless Chromium over the DevTools protocol, through a pipe
(--remote-debugging-pipe): no websocket library is needed. Used by the web build's tests and
benchmarks."""
import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class BrowserError(RuntimeError):
    pass


def find_chromium():
    for name in (os.environ.get("KAVO_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise BrowserError("no Chromium found (install Debian's chromium, or set KAVO_CHROMIUM)")


class Browser:
    """One headless Chromium with one page (a target attached with a flat session).

    gl="swiftshader" draws WebGL with Chromium's own software rasteriser (SwiftShader);
    gl="llvmpipe" runs Chromium in a window under a virtual display (xvfb-run) drawing through
    the system's OpenGL with Mesa's llvmpipe, the rasteriser the desktop build runs on there."""

    def __init__(self, width=540, height=960, scale=1, prefs=None, flags=(), gl="swiftshader"):
        self.profile = tempfile.mkdtemp(prefix="kavo-chromium-")
        if prefs:
            os.makedirs(os.path.join(self.profile, "Default"), exist_ok=True)
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as f:
                json.dump(prefs, f)
        window = (width, height)
        if gl == "llvmpipe":
            drawing = ["--use-gl=angle", "--use-angle=gl", "--ozone-platform=x11", "--ignore-gpu-blocklist"]
        else:
            # The page's size is emulated inside the browser's window (below). A touch beyond the
            # window's own page area passes the page by, not to be held by the game (the browser
            # says so in its console), and a headless window is as large as asked less its
            # bars, on a screen of 800x600 unless told, and is laid out anew in and out of the
            # full screen. So window and screen are square and larger than the page, upright and
            # on its side.
            side = max(width, height) + 200
            window = (side, side)
            drawing = ["--headless=new", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                       "--screen-info={%dx%d}" % window]
        args = [find_chromium(), "--remote-debugging-pipe"] + drawing + [
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--disable-features=Translate,MediaRouter,OptimizationHints",
                "--autoplay-policy=no-user-gesture-required" if os.environ.get("KAVO_AUTOPLAY") else "--mute-audio",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % window,
                "--force-device-scale-factor=%s" % scale] + list(flags) + ["about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise
        env = None
        if gl == "llvmpipe":
            if not shutil.which("xvfb-run"):
                raise BrowserError("drawing with llvmpipe needs xvfb-run (Debian's xvfb)")
            args = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % (max(width, 1280), max(height, 1024))] + args
            env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # The browser reads commands on its fd 3 and answers on fd 4.
        def pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)
        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=pipes, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # pass_fds keeps 3 and 4 open in the child; dup2 in preexec_fn placed them.
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next = 0
        self.events = []
        self.console = []  # (level, text)
        self.exceptions = []
        targets = self.send("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.send("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable", session=True)
        self.send("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)
        # Touch events reach the page as on a phone.
        self.send("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)

    # --- protocol ---
    def _read_message(self, timeout):
        deadline = time.time() + timeout
        while b"\0" not in self._buffer:
            left = deadline - time.time()
            if left <= 0:
                raise BrowserError("the browser did not answer in %.0f s" % timeout)
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise BrowserError("the browser closed its pipe (it crashed or quit)")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _note(self, message):
        method = message.get("method", "")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            self.exceptions.append(d.get("exception", {}).get("description") or d.get("text"))
        elif method == "Log.entryAdded":
            e = params.get("entry", {})
            self.console.append((e.get("level"), e.get("text")))
        self.events.append(message)

    def send(self, method, session=False, timeout=60, **params):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message(timeout)
            if reply.get("id") == self._next:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            self._note(reply)

    def pump(self, seconds):
        """Reads events for a while (console lines, exceptions)."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                self._note(self._read_message(max(0.01, deadline - time.time())))
            except BrowserError as e:
                if "did not answer" in str(e):
                    return
                raise

    # --- page ---
    def goto(self, url):
        self.send("Page.navigate", session=True, url=url)

    def reload(self, timeout=30):
        """Reloads the page and returns once the new one has replaced the old one."""
        self.eval("window.__kavoOldPage = true")
        self.send("Page.reload", session=True, ignoreCache=False)
        self.wait_for("document.readyState !== 'loading' && !window.__kavoOldPage", timeout, "the reload")

    def eval(self, expression):
        r = self.send("Runtime.evaluate", session=True, expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise BrowserError("page script failed: %s" % r["exceptionDetails"].get("text"))
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout=30, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.eval(expression)
            except BrowserError:
                value = None
            if value:
                return value
            self.pump(0.1)
        raise BrowserError("timed out after %d s waiting for %s" % (timeout, what or expression))

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", session=True, format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # --- input, through the browser's own events ---
    def tap(self, x, y):
        point = [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", session=True, type="touchStart", touchPoints=point)
        self.pump(0.08)
        self.send("Input.dispatchTouchEvent", session=True, type="touchEnd", touchPoints=[])

    def pinch(self, center, start, end, steps=8):
        """Two fingers on either side of `center` (x, y), from `start` to `end` pixels apart
        along the horizontal, moved in steps a frame or so apart."""
        def points(distance):
            cx, cy = center
            return [{"x": cx - distance / 2, "y": cy, "id": 1}, {"x": cx + distance / 2, "y": cy, "id": 2}]
        self.send("Input.dispatchTouchEvent", session=True, type="touchStart", touchPoints=points(start))
        self.pump(0.1)
        for i in range(1, steps + 1):
            self.send("Input.dispatchTouchEvent", session=True, type="touchMove",
                      touchPoints=points(start + (end - start) * i / steps))
            self.pump(0.05)
        self.pump(0.1)
        self.send("Input.dispatchTouchEvent", session=True, type="touchEnd", touchPoints=[])

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y,
                      button="left" if kind != "mouseMoved" else "none", clickCount=1)

    def insert_text(self, text):
        self.send("Input.insertText", session=True, text=text)

    def key(self, key, code=None, vk=0, held_until=None, modifiers=0, commands=None):
        """A key pressed and let go, once the page's expression `held_until` holds (a game that
        reads its keys once a frame sees only a press that lasts one). `commands` are the editing
        commands the key stands for, such as "paste" for Ctrl+V."""
        extra = {"commands": commands} if commands else {}
        self.send("Input.dispatchKeyEvent", session=True, type="keyDown", key=key,
                  code=code or key, windowsVirtualKeyCode=vk, modifiers=modifiers, **extra)
        if held_until:
            self.wait_for(held_until, 10, "the page while %s is held" % key)
        self.send("Input.dispatchKeyEvent", session=True, type="keyUp", key=key, code=code or key,
                  windowsVirtualKeyCode=vk, modifiers=modifiers)

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)
