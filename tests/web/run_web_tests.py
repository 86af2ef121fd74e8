#!/usr/bin/env python3
"""Browser tests of the web build: the page in headless Chromium (software WebGL 2), driven
through the DevTools protocol with the browser's own touch, key and text input.

    tests/web/run_web_tests.py [--build build/web] [--desktop build/ci/kavo] [--out DIR]

Prints one line per test and 'N passed, M failed' at the end; exits 1 when one failed."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "scripts", "web"))
from browser import Browser, BrowserError  # noqa: E402
import png  # noqa: E402
from serve import serve  # noqa: E402

COLLECTION = "MenuCanvas/Tabs/CollectionTab"
PIECES = "HUD/HUD Controls/PieceText"
PIECES_COUNTER = "MenuCanvas/Header/piecesCounter/piecesValue"
# The pieces of the first set (Red Cottage), as the build scene names them: "3 Brick 2x2 White".
COTTAGE_KINDS = ["Brick 1x2 Yellow", "Brick 2x2 White", "Brick 2x4 Red", "Plate 6x6 Green", "Plate 6x6 Red"]
# Screenshots of the two builds may differ where the two software rasterisers (SwiftShader in
# the browser, llvmpipe on the desktop) place multisampled edges and filter the shadow map:
# along edges, by a few levels. A pixel counts as different beyond 48 levels in a channel, and
# at most 2% of the pixels may: a missing or misplaced object, a wrong colour or a missing
# shadow or outline changes far more.
PIXEL_TOLERANCE = 48
PIXEL_SHARE = 0.02


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_running(b, timeout=90):
    b.wait_for("window.kavo && (kavo.phase === 'running' || kavo.phase === 'failed' || kavo.phase === 'second-tab')",
               timeout, "the page to start")
    phase = b.eval("kavo.phase")
    check(phase == "running", "the page did not start: %s" % b.eval("kavo.failure || kavo.phase"))


def wait_menu(b, timeout=30):
    """The menu after the start-up logo."""
    b.wait_for("kavo.locate('LogoCanvas/LogoOverlay').error !== undefined && "
               "!kavo.locate('%s/BuildButton').error" % COLLECTION, timeout, "the menu after the logo")


def locate(b, path):
    where = b.eval("kavo.locate(%s)" % json.dumps(path))
    check(where and "error" not in where, "%s cannot be tapped: %s" % (path, where and where.get("error")))
    return where["x"], where["y"]


def touch(b, path):
    x, y = locate(b, path)
    b.tap(x, y)
    b.pump(0.3)


def text(b, path):
    return b.eval("kavo.text(%s)" % json.dumps(path))


def wait_text(b, path, want, timeout=15):
    deadline = time.time() + timeout
    got = None
    while time.time() < deadline:
        got = text(b, path)
        if got == want:
            return
        b.pump(0.2)
    raise Failure("%s shows %r, not %r" % (path, got, want))


def console_errors(b, since=(0, 0)):
    """The console's errors and the uncaught exceptions, after the first `since` of each."""
    errors = [t for level, t in b.console[since[0]:] if level == "error"]
    return errors + ["uncaught: %s" % e for e in b.exceptions[since[1]:]]


class Run:
    def __init__(self, args):
        self.args = args
        self.results = []
        self.figures = {}

    def test(self, name, body):
        start = time.time()
        try:
            body()
            self.results.append((name, None))
            print("web: %-28s ok (%.1f s)" % (name, time.time() - start), flush=True)
        except (Failure, BrowserError) as e:
            self.results.append((name, str(e)))
            print("web: %-28s FAILED: %s" % (name, e), flush=True)
        except Exception:
            self.results.append((name, traceback.format_exc()))
            print("web: %-28s FAILED:\n%s" % (name, traceback.format_exc()), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--desktop", default=os.path.join(ROOT, "build", "ci", "kavo"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-tests"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if not os.path.isfile(os.path.join(args.build, "kavo.wasm")):
        print("web: no web build in %s (scripts/web/build.sh)" % args.build)
        print("0 passed, 1 failed")
        return 1
    httpd, url = serve(args.build, HERE)
    run = Run(args)

    # One browser plays a fresh profile: the menu, a build by touch, a reload, a promo code.
    b = Browser()
    try:
        def loads_to_menu():
            b.goto(url + "?seed=2")
            wait_running(b)
            wait_menu(b)
            check(text(b, COLLECTION + "/SetName") == "Red Cottage",
                  "the collection shows %r" % text(b, COLLECTION + "/SetName"))
            check(text(b, COLLECTION + "/SetPieces") == "0%", "a new game is not at 0%")
            check(b.eval("document.getElementById('loading').classList.contains('gone')"),
                  "the loading screen stays")
            run.figures["first_frame_ms"] = b.eval("kavo.firstFrameMs")
            b.pump(1.0)
            # The menu's frames in which only the interface changed showed the scene's kept
            # picture (the comparison with the desktop below sees it, not a black one).
            check(b.eval("kavo.kept") > 0, "no frame showed the scene's kept picture")
            b.screenshot(os.path.join(args.out, "web-menu.png"))
            check(not console_errors(b), "the console has errors: %s" % console_errors(b))
        run.test("page loads to the menu", loads_to_menu)

        placed = []

        def build_by_touch():
            touch(b, "MenuCanvas/TabBar/CollectionTabButton")
            touch(b, COLLECTION + "/BuildButton")
            b.wait_for("!kavo.text(%s).startsWith('!')" % json.dumps(PIECES), 30, "the build scene")
            wait_text(b, PIECES, "0/12")
            b.pump(3.5)  # the pieces fall onto the floor
            # Any piece of the right shape and colour will do; one lying under another is skipped.
            for i, kind in enumerate(["Plate 6x6 Green", "Brick 2x2 White", "Brick 2x2 White"]):
                tried = []
                for k in range(12):
                    name = "%d %s" % (k, kind)
                    where = b.eval("kavo.locate(%s)" % json.dumps(name))
                    if name not in placed and where and "error" not in where:
                        b.tap(where["x"], where["y"])
                        placed.append(name)
                        break
                    tried.append("%s: %s" % (name, where and where.get("error")))
                else:
                    raise Failure("no %s can be tapped: %s" % (kind, "; ".join(tried[:3])))
                wait_text(b, PIECES, "%d/12" % (i + 1))
        run.test("three bricks by touch", build_by_touch)

        def pinch_zooms():
            # Two fingers apart narrow the build camera's view: the pieces on the floor spread
            # out on screen; together again, they draw in.
            def spread():
                points = {}
                for k in range(12):
                    for kind in COTTAGE_KINDS:
                        name = "%d %s" % (k, kind)
                        where = b.eval("kavo.locate(%s)" % json.dumps(name))
                        if name not in placed and where and "error" not in where:
                            points[name] = (where["x"], where["y"])
                return points
            def size(points, names):
                cx = sum(points[n][0] for n in names) / len(names)
                cy = sum(points[n][1] for n in names) / len(names)
                return sum(((points[n][0] - cx) ** 2 + (points[n][1] - cy) ** 2) ** 0.5 for n in names) / len(names)
            # Over the floor beyond the model: no piece, no button, not the turntable.
            at = (270, 215)
            before = spread()
            b.pinch(at, 80, 240)
            b.pump(0.3)
            near = spread()
            b.pinch(at, 240, 80)
            b.pump(0.3)
            back = spread()
            both = [n for n in before if n in near and n in back]
            check(len(both) >= 2, "too few pieces in sight to see the zoom: %s / %s" % (sorted(before), sorted(near)))
            grew, shrank = size(near, both) / size(before, both), size(back, both) / size(near, both)
            check(grew > 1.25, "fingers apart did not zoom in: the pieces spread by %.2f" % grew)
            check(shrank < 0.8, "fingers together did not zoom out: the pieces drew in by %.2f" % shrank)
            check(text(b, PIECES) == "3/12", "the pinch placed a piece: %s" % text(b, PIECES))
        run.test("two fingers zoom the build", pinch_zooms)

        def full_screen():
            canvas = "document.getElementById('canvas')"
            def f11():
                # Held for two of the game's frames, as a player's press lasts: the game asks for
                # the full screen in the frame that sees the key, within the key's activation.
                b.eval(canvas + ".focus()")
                frames = b.eval("kavo.frames")
                b.key("F11", "F11", 122, held_until="kavo.frames >= %d" % (frames + 2))
            f11()
            b.wait_for("document.fullscreenElement !== null", 5, "the full screen after F11")
            f11()
            b.wait_for("document.fullscreenElement === null", 5, "the page again after a second F11")
            b.wait_for("%s.width === innerWidth && %s.height === innerHeight" % (canvas, canvas), 5,
                       "the canvas at the page's size again")
            # The browser leaves the full screen by itself (its own Esc): one F11 fills it again.
            f11()
            b.wait_for("document.fullscreenElement !== null", 5, "the full screen after F11")
            b.eval("document.exitFullscreen()")
            b.wait_for("document.fullscreenElement === null", 5, "the browser leaving the full screen")
            b.pump(0.3)
            f11()
            b.wait_for("document.fullscreenElement !== null", 5, "the full screen after the browser left it and F11")
            f11()
            b.wait_for("document.fullscreenElement === null", 5, "the page again")
        run.test("F11 fills the screen", full_screen)

        def menu_shows_progress():
            touch(b, "HUD/HUD Controls/MenuButton")
            b.wait_for("!kavo.locate('%s/BuildButton').error" % COLLECTION, 30, "the menu")
            wait_text(b, COLLECTION + "/SetPieces", "25%")
        run.test("the menu shows the progress", menu_shows_progress)

        def reload_keeps_progress():
            b.wait_for("kavo.syncs > 0 && !kavo.syncing", 10, "the saves written to the browser's storage")
            b.reload()
            wait_running(b)
            wait_menu(b)
            wait_text(b, COLLECTION + "/SetPieces", "25%")
        run.test("a reload keeps the progress", reload_keeps_progress)

        def second_tab():
            target = b.send("Target.createTarget", url=url)["targetId"]
            session = b.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            first, b.session = b.session, session
            try:
                b.send("Runtime.enable", session=True)
                b.wait_for("window.kavo && kavo.phase === 'second-tab'", 30, "the second tab's refusal")
                said = b.eval("document.getElementById('loading-text').textContent")
                check("already open in another tab" in said, "the second tab says %r" % said)
            finally:
                b.session = first
                b.send("Target.closeTarget", targetId=target)
        run.test("a second tab is refused", second_tab)

        def promo_code():
            coins = int(text(b, "MenuCanvas/Header/coinsCounter/coinsValue"))
            touch(b, "MenuCanvas/TabBar/ShopTabButton")
            b.wait_for("!kavo.locate('MenuCanvas/Tabs/ShopTab/PromoBox/PromoInput').error", 10, "the shop")
            touch(b, "MenuCanvas/Tabs/ShopTab/PromoBox/PromoInput")
            b.wait_for("document.activeElement && document.activeElement.id === 'text-field'", 5,
                       "the page's text field to take the focus")
            b.insert_text("  kavo2027 ")  # as a phone's keyboard or a paste delivers it
            b.key("Enter", "Enter", 13)
            b.pump(0.3)
            touch(b, "MenuCanvas/Tabs/ShopTab/PromoBox/PromoActivate")
            wait_text(b, "MenuCanvas/Tabs/ShopTab/PromoBox/PromoInput", "Claimed")
            wait_text(b, "MenuCanvas/Header/coinsCounter/coinsValue", str(coins + 250))
        run.test("a promo code typed in the page", promo_code)

        def tap_fills_the_screen():
            # A phone has no F11: the options tab's switch, tapped, fills the screen and says so.
            button = "MenuCanvas/Tabs/OptionsTab/FullscreenButton"
            since = (len(b.console), len(b.exceptions))
            canvas = "document.getElementById('canvas')"
            fits = ("%s.width === Math.round(innerWidth * devicePixelRatio) && "
                    "%s.height === Math.round(innerHeight * devicePixelRatio)" % (canvas, canvas))
            touch(b, "MenuCanvas/TabBar/OptionsTabButton")
            b.wait_for("!kavo.locate(%s).error" % json.dumps(button), 10, "the full-screen switch")
            wait_text(b, button, "Full screen: off")
            touch(b, button)
            b.wait_for("document.fullscreenElement !== null", 5, "the full screen after a tap")
            wait_text(b, button, "Full screen: on")
            # Turned on its side and back in the full screen: the canvas follows the screen.
            for width, height in ((960, 540), (540, 960)):
                b.send("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                       deviceScaleFactor=1, mobile=False)
                b.wait_for("innerWidth === %d && %s" % (width, fits), 10, "the canvas at %dx%d" % (width, height))
                b.pump(0.3)
                b.screenshot(os.path.join(args.out, "web-fullscreen-%dx%d.png" % (width, height)))
            check(b.eval("document.fullscreenElement !== null"), "turning the screen left the full screen")
            touch(b, button)
            b.wait_for("document.fullscreenElement === null", 5, "the page again after a second tap")
            wait_text(b, button, "Full screen: off")
            # The browser leaves the full screen by itself (Esc, a phone's back gesture).
            touch(b, button)
            b.wait_for("document.fullscreenElement !== null", 5, "the full screen after a tap")
            b.eval("document.exitFullscreen()")
            b.wait_for("document.fullscreenElement === null", 5, "the browser leaving the full screen")
            wait_text(b, button, "Full screen: off")
            # A browser that refuses (its promise rejects, as it does for a request it does not
            # allow): told once, and the game plays on in the page.
            b.eval("document.documentElement.requestFullscreen = "
                   "() => Promise.reject(new TypeError('Permissions check failed'))")
            try:
                touch(b, button)
                wait_text(b, "Toast/Toast Panel/Toast Text", "Full screen is not available here")
                wait_text(b, button, "Full screen: off")
            finally:
                b.eval("delete document.documentElement.requestFullscreen")
            touch(b, "MenuCanvas/TabBar/CollectionTabButton")
            b.wait_for("!kavo.locate('%s/BuildButton').error" % COLLECTION, 10, "the collection after the refusal")
            check(not console_errors(b, since), "the console has errors: %s" % console_errors(b, since))
        run.test("a tap fills the screen", tap_fills_the_screen)

        def follows_the_page():
            # Turned on its side, at twice the pixel density: the canvas fills the page in device
            # pixels and the menu is laid out and tappable again.
            b.send("Emulation.setDeviceMetricsOverride", session=True, width=960, height=540,
                   deviceScaleFactor=2, mobile=False)
            b.wait_for("document.getElementById('canvas').width === 1920 && "
                       "document.getElementById('canvas').height === 1080", 10, "the canvas at 1920x1080")
            touch(b, "MenuCanvas/TabBar/CollectionTabButton")
            b.wait_for("!kavo.locate('%s/BuildButton').error" % COLLECTION, 10, "the collection on its side")
            where = locate(b, COLLECTION + "/BuildButton")
            check(0 < where[0] < 960 and 0 < where[1] < 540, "the Build button lies at %s, off the page" % (where,))
            b.screenshot(os.path.join(args.out, "web-landscape.png"))
        run.test("the canvas follows the page", follows_the_page)
        run.figures["heap_bytes"] = b.eval("kavo.heapBytes")
    finally:
        b.close()

    # The play-script road in the page, on a fresh profile.
    def play_script():
        p = Browser()
        try:
            p.goto(url + "?seed=2&script=tests/road.txt")
            p.wait_for("window.kavo && (kavo.ended || kavo.phase === 'failed')", 240, "the script's end")
            ended = p.eval("kavo.ended")
            check(ended and ended["status"] == 0, "the script failed: %s" % (ended or p.eval("kavo.failure")))
        finally:
            p.close()
    run.test("the play script's road", play_script)

    # Storage blocked for every site (as some private windows do): the game plays in memory.
    # The same fresh profile then takes a promo code pasted into the page (one code a profile).
    s = Browser(prefs={"profile": {"default_content_setting_values": {"cookies": 2}}})
    try:
        def storage_refused():
            s.goto(url)
            wait_running(s)
            problem = s.eval("kavo.storageProblem")
            check(problem, "the page found storage where the browser refuses it")
            wait_menu(s)
            s.wait_for("!kavo.text('SaveNotice/SaveNotice Panel').startsWith('!')", 10, "the in-memory notice")
            said = text(s, "SaveNotice/SaveNotice Panel")
            check("cannot be saved" in said, "the notice says %r" % said)
        run.test("storage refused plays in memory", storage_refused)

        def promo_pasted():
            # A real paste from the clipboard into the page's field, as a player's Ctrl+V or a
            # phone's Paste does.
            s.send("Browser.grantPermissions", origin=url.rstrip("/"),
                   permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
            s.send("Emulation.setFocusEmulationEnabled", session=True, enabled=True)  # a page in front
            s.eval("navigator.clipboard.writeText('BuildMore')")
            check(s.eval("navigator.clipboard.readText()") == "BuildMore", "the clipboard does not hold the code")
            pieces = int(text(s, PIECES_COUNTER))
            touch(s, "MenuCanvas/TabBar/ShopTabButton")
            s.wait_for("!kavo.locate('MenuCanvas/Tabs/ShopTab/PromoBox/PromoInput').error", 10, "the shop")
            touch(s, "MenuCanvas/Tabs/ShopTab/PromoBox/PromoInput")
            s.wait_for("document.activeElement && document.activeElement.id === 'text-field'", 5,
                       "the page's text field to take the focus")
            s.key("v", "KeyV", 86, modifiers=2, commands=["paste"])  # Ctrl+V
            s.pump(0.3)
            touch(s, "MenuCanvas/Tabs/ShopTab/PromoBox/PromoActivate")
            wait_text(s, PIECES_COUNTER, str(pieces + 30))
        run.test("a promo code pasted in the page", promo_pasted)
    finally:
        s.close()

    def loading_fails(browser, page, want):
        """The page stops on its loading screen with a message that says `want`."""
        browser.goto(page)
        browser.wait_for("window.kavo && kavo.phase !== 'loading'", 30, "the loading to end")
        check(browser.eval("kavo.phase") == "failed", "the page went on: %s" % browser.eval("kavo.phase"))
        said = browser.eval("document.getElementById('loading-text').textContent")
        check(want in said, "the page says %r" % said)
        check(browser.eval("!document.getElementById('loading').classList.contains('gone')"),
              "the message is not on screen")
        check(not browser.exceptions, "the page threw: %s" % browser.exceptions)

    # A browser without WebGL 2 (turned off here) is told so before anything downloads.
    def no_webgl():
        w = Browser(flags=["--disable-3d-apis", "--disable-webgl"])
        try:
            loading_fails(w, url, "no WebGL 2")
        finally:
            w.close()
    run.test("no WebGL 2 is said", no_webgl)

    # A host that lost a file of the game: the page names it.
    def download_fails():
        broken = tempfile.mkdtemp(prefix="kavo-web-broken-")
        for name in os.listdir(args.build):
            if name != "kavo.data":
                os.symlink(os.path.abspath(os.path.join(args.build, name)), os.path.join(broken, name))
        server, broken_url = serve(broken)
        d = Browser()
        try:
            loading_fails(d, broken_url, "could not be downloaded (kavo.data: 404")
        finally:
            d.close()
            server.shutdown()
            shutil.rmtree(broken, ignore_errors=True)
    run.test("a failed download is said", download_fails)

    # The same scene in the desktop build under a virtual display.
    def matches_desktop():
        web = os.path.join(args.out, "web-menu.png")
        check(os.path.isfile(web), "no web screenshot (the first test failed)")
        if not os.path.isfile(args.desktop) or not shutil.which("xvfb-run"):
            raise Failure("no desktop build at %s or no xvfb-run" % args.desktop)
        desk = os.path.join(args.out, "desktop-menu.png")
        data = tempfile.mkdtemp(prefix="kavo-desktop-")
        try:
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 540x960x24", args.desktop,
                            "--data-dir", data, "--window", "540x960", "--frames", "300",
                            "--screenshot", desk], check=True, timeout=300,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           env=dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy",
                                    ASAN_OPTIONS="detect_leaks=0"))
        finally:
            shutil.rmtree(data, ignore_errors=True)
        share, mean = png.difference(png.read(web), png.read(desk), PIXEL_TOLERANCE)
        run.figures["pixels_off_share"] = share
        run.figures["mean_difference"] = mean
        check(share <= PIXEL_SHARE, "%.2f%% of the pixels differ by more than %d levels (at most %.0f%%)"
              % (share * 100, PIXEL_TOLERANCE, PIXEL_SHARE * 100))
    run.test("the same picture as the desktop", matches_desktop)

    httpd.shutdown()
    with open(os.path.join(args.out, "figures.json"), "w") as f:
        json.dump(run.figures, f, indent=2)
    print("web: figures %s" % json.dumps(run.figures))
    failed = sum(1 for _, e in run.results if e)
    print("%d passed, %d failed" % (len(run.results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
