#!/usr/bin/env python3
"""Plays the browser build in headless Chromium over the DevTools protocol.

Serves build-web/ on 127.0.0.1 only, starts Debian's chromium with the protocol on a pipe (no
port is opened), and either tests the game or measures it. The test clicks from the menu through
the first garage visit into level 0, rides it to the finish on the keyboard (key events leaning
against the bike's pitch, as a careful player would), saves screenshots, reloads the page and
checks that the saved progress (level 1 open) is still there; last, one finger holds the on-screen
throttle while two others tap pause and resume, and the device is tipped for the tilt. The measure gives the first frame
after asking for the page and the frame rate riding level 0.

  web_driver.py test  --out docs/screenshots
  web_driver.py bench --size 1280x720
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Fail(Exception):
    pass


# --- the page's server ------------------------------------------------------------------------
class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- the browser, over the DevTools protocol on a pipe ----------------------------------------
class Browser:
    def __init__(self, profile, width, height, log):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise Fail("chromium is not installed (apt-get install chromium)")
        to_chrome_r, self._w = os.pipe()
        self._r, from_chrome_w = os.pipe()

        def fds():  # the protocol pipe is fds 3 (commands in) and 4 (answers out)
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        args = [exe, "--headless=new", "--no-sandbox", "--remote-debugging-pipe", "--no-first-run",
                "--no-default-browser-check", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                f"--user-data-dir={profile}", f"--window-size={width},{height}", "about:blank"]
        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds, stdout=log, stderr=log)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._next = 0
        self._answers = {}
        self._cv = threading.Condition()
        self.console = []
        threading.Thread(target=self._read, daemon=True).start()
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for m in ("Page.enable", "Runtime.enable"):
            self.call(m, session=True)
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self._r, 1 << 16)
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self._cv:
                        self._answers[msg["id"]] = msg
                        self._cv.notify_all()
                elif msg.get("method") == "Runtime.consoleAPICalled":
                    text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
                    self.console.append(text)
                elif msg.get("method") == "Runtime.exceptionThrown":
                    self.console.append("exception: " + json.dumps(msg["params"]["exceptionDetails"])[:400])

    def call(self, method, session=False, timeout=60, **params):
        self._next += 1
        msg = {"id": self._next, "method": method, "params": params}
        if session:
            msg["sessionId"] = self.session
        os.write(self._w, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self._cv:
            while self._next not in self._answers:
                if not self._cv.wait(timeout=max(0.0, deadline - time.time())):
                    raise Fail(f"the browser did not answer {method} within {timeout} s")
            answer = self._answers.pop(self._next)
        if "error" in answer:
            raise Fail(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def js(self, expression):
        r = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True)
        if "exceptionDetails" in r:
            raise Fail(f"page error in {expression!r}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def wait_for(self, expression, what, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.js(expression)
            if value:
                return value
            time.sleep(0.1)
        raise Fail(f"timed out after {timeout} s waiting for {what}")

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button="left",
                      clickCount=0 if kind == "mouseMoved" else 1)
            time.sleep(0.05)

    KEYS = {"up": ("ArrowUp", 38), "down": ("ArrowDown", 40), "left": ("ArrowLeft", 37),
            "right": ("ArrowRight", 39), "space": ("Space", 32), "escape": ("Escape", 27)}

    def key(self, name, down):
        code, vk = self.KEYS[name]
        key = " " if name == "space" else code
        self.call("Input.dispatchKeyEvent", session=True, type="keyDown" if down else "keyUp", key=key,
                  code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    def touch(self, kind, *fingers):
        """touchStart: the fingers going down with those already down; touchEnd: the fingers
        lifted (the others stay down)."""
        points = [{"x": x, "y": y, "id": i} for i, x, y in fingers]
        self.call("Input.dispatchTouchEvent", session=True, type=kind, touchPoints=points)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"web-test: wrote {os.path.relpath(path, ROOT)}")

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


# --- what the page answers ----------------------------------------------------------------------
def started(b):
    return b.wait_for("window.stuntline && window.stuntline.frames > 10 && window.stuntline.firstFrameMs",
                      "the first frames", timeout=90)


def scene(b):
    return b.js("Module.ccall('stuntline_scene', 'string', [], [])")


def saved(b):
    return json.loads(b.js("Module.ccall('stuntline_saved', 'string', [], [])"))


def button(b, name, timeout=20):
    expr = f"Module.ccall('stuntline_button', 'string', ['string'], [{json.dumps(name)}])"
    found = b.wait_for(f"(function(){{var a = {expr}; return a === 'null' ? null : a;}})()",
                       f"a button named {name} (scene {scene(b)})", timeout)
    return json.loads(found)


def frames(b):
    return b.js("window.stuntline.frames")


def scene_time(b):
    return b.js("Module.ccall('stuntline_scene_time', 'number', [], [])")


def position(b, path):
    found = b.js(f"Module.ccall('stuntline_position', 'string', ['string'], [{json.dumps(path)}])")
    if found == "null":
        raise Fail(f"no object {path} in the scene {scene(b)}")
    return json.loads(found)


class Rider:
    """Rides on the keyboard as a cautious player would: throttle held, leaning against where the
    bike's pitch is heading (forward when the nose is, or soon will be, up; back when down), the
    throttle off in a steep wheelie. Looking ahead by the pitch's rate keeps it from overdoing a
    lean when the page answers late (a slow machine draws fewer frames)."""
    LEAN, WHEELIE, AHEAD = 12.0, 40.0, 0.15

    def __init__(self, b):
        self.b, self.held, self.last = b, set(), None

    def hold(self, key, on):
        if on != (key in self.held):
            self.b.key(key, on)
            (self.held.add if on else self.held.discard)(key)

    def steer(self, pitch, now):
        rate = 0.0
        if self.last and now > self.last[1]:
            rate = (pitch - self.last[0]) / (now - self.last[1])
            rate = max(-200.0, min(200.0, rate))  # a respawn jumps; no lean for that
        self.last = (pitch, now)
        ahead = pitch + rate * self.AHEAD
        self.hold("up", pitch < self.WHEELIE)
        self.hold("right", ahead > self.LEAN)
        self.hold("left", ahead < -self.LEAN)

    def release(self):
        for key in list(self.held):
            self.hold(key, False)


def ride(b, args, shots):
    """Rides until the level-complete panel shows, the fail panel shows (out of chances) or
    args.ride seconds of game time pass; shots: [(game seconds, file)], sorted, taken on the way
    and removed from the list. Returns (how it ended, metres ridden)."""
    rider = Rider(b)
    start = position(b, args.bike)["x"]
    furthest, ended, checked = start, "time", 0.0
    try:
        while True:
            now = scene_time(b)
            if now >= args.ride:
                break
            bike = position(b, args.bike)
            furthest = max(furthest, bike["x"])
            rider.steer(bike["pitch"], now)
            while shots and shots[0][0] <= now:
                b.screenshot(shots.pop(0)[1])
            if now - checked > 0.5:
                checked = now
                if position(b, "Results/CompletePanel")["active"]:
                    ended = "finish"
                    break
                if position(b, "Results/FailPanel")["active"]:
                    ended = "out of chances"
                    break
            time.sleep(0.02)
    finally:
        rider.release()
    return ended, furthest - start


# --- the two jobs --------------------------------------------------------------------------------
def test(b, url, args):
    b.call("Page.navigate", session=True, url=url + ("?" + args.query if args.query else ""))
    started(b)
    print(f"web-test: first frame after {b.js('window.stuntline.firstFrameMs'):.0f} ms, scene {scene(b)}")
    b.screenshot(os.path.join(args.out, "web-menu.png"))
    for name in filter(None, args.path.split(",")):
        at = button(b, name)
        print(f"web-test: clicking {name} at ({at['x']:.0f}, {at['y']:.0f}) in {scene(b)}")
        b.click(at["x"], at["y"])
        time.sleep(0.6)
    b.wait_for(f"Module.ccall('stuntline_scene', 'string', [], []) === {json.dumps(args.scene)}",
               f"the scene {args.scene}", timeout=30)

    n0, t0 = frames(b), time.time()
    shots = [(args.shot_at, os.path.join(args.out, "web-level0.png"))]
    for attempt in range(1, args.attempts + 1):
        ended, metres = ride(b, args, shots)
        fps = (frames(b) - n0) / (time.time() - t0)
        print(f"web-test: rode level 0 on the keyboard for {scene_time(b):.1f} s of game time at {fps:.0f} frames "
              f"per second, {metres:.0f} m: {ended}")
        if ended != "out of chances" or attempt == args.attempts:
            break
        # Three crashes: the fail panel's retry rides the level again from the start, as a player
        # would after a bad run; a screenshot not yet taken waits for its moment in this ride.
        at = button(b, "Restart")
        b.click(at["x"], at["y"])
        b.wait_for("Module.ccall('stuntline_scene_time', 'number', [], []) < 1.0", "the level to start again", 20)
        n0, t0 = frames(b), time.time()
    for _, path in shots:
        b.screenshot(path)
    if ended != "finish":
        b.screenshot(os.path.join(tempfile.mkdtemp(prefix="stuntline-web-"), "failed-ride.png"))
        raise Fail(f"the ride did not reach the finish ({ended} after {metres:.0f} m, attempt {attempt})")
    time.sleep(1.0)  # the panel's stars and counts settle
    b.screenshot(os.path.join(args.out, "web-finish.png"))

    first = saved(b)
    if not first:
        raise Fail("nothing was saved after riding level 0")
    for key, value in (kv.split("=", 1) for kv in filter(None, args.expect.split(","))):
        if str(first.get(key)) != value:
            raise Fail(f"after the ride the saved {key} is {first.get(key)}, not {value} (saved: {first})")
    b.wait_for("Module.persistedCount > 0", "the progress to reach IndexedDB", timeout=20)
    time.sleep(1.0)  # the last copy to IndexedDB finishes
    before = saved(b)
    # Keys the game rewrites every frame (a running timer) change in the new run too: compare
    # the values that held still for that second, and ask every key to be there.
    steady = {k: v for k, v in before.items() if first.get(k) == v}
    b.js("window.stuntlineBeforeReload = true")  # gone once the new page is there
    b.call("Page.reload", session=True)
    b.wait_for("!window.stuntlineBeforeReload", "the reload to begin", timeout=20)
    started(b)
    after = saved(b)
    lost = {k: v for k, v in steady.items() if after.get(k) != v}
    lost.update({k: before[k] for k in before if k not in after})
    if lost:
        raise Fail(f"saved progress lost across the reload: {lost} (after: {after})")
    print(f"web-test: {len(before)} saved keys kept across the reload ({len(steady)} compared by value): "
          + ", ".join(f"{k}={v}" for k, v in sorted(before.items())))
    link_test(b)
    phone_test(b, url, args)


def link_test(b):
    """The menu's privacy button opens the address of assets/settings.json with the page's own
    window call (recorded here instead of opening a tab)."""
    with open(os.path.join(ROOT, "assets", "settings.json")) as f:
        want = json.load(f)["links"]["privacy"]
    b.js("window.openedLinks = []; window.open = function (u, t, f) { openedLinks.push([u, t, f]); return null; }")
    at = button(b, "pp")
    b.click(at["x"], at["y"])
    opened = b.wait_for("openedLinks.length ? openedLinks : null", "the privacy link to open", timeout=5)
    if opened != [[want, "_blank", "noopener"]]:
        raise Fail(f"the privacy button opened {opened}, not {want} in a new tab without a handle")
    print(f"web-test: the privacy button opened {want} with window.open")


def speed(b, path, seconds=0.5):
    x0, t0 = position(b, path)["x"], scene_time(b)
    time.sleep(seconds)
    x1, t1 = position(b, path)["x"], scene_time(b)
    return (x1 - x0) / (t1 - t0) if t1 > t0 else 0.0


def phone_test(b, url, args):
    """A phone's inputs. Fingers on the on-screen buttons: one holds the throttle while two others
    tap pause and resume; the game must see all three at once and keep riding on the first. Then
    the device's orientation, as the browser reports it, must reach the tilt the bike reads."""
    b.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)
    b.call("Page.navigate", session=True, url=url + "?level=0")
    started(b)
    time.sleep(1.0)
    gas = button(b, "Accelerate")
    thumb = (1, gas["x"], gas["y"])
    b.touch("touchStart", thumb)
    time.sleep(0.8)
    before = speed(b, args.bike)
    pause = button(b, "pause")
    b.touch("touchStart", thumb, (2, pause["x"], pause["y"]))
    time.sleep(0.1)
    b.touch("touchEnd", (2, pause["x"], pause["y"]))
    b.wait_for("JSON.parse(Module.ccall('stuntline_position', 'string', ['string'], "
               "['Results/PausePanel'])).active", "the pause panel after a second finger's tap", timeout=5)
    resume = button(b, "Resume")
    b.touch("touchStart", thumb, (3, resume["x"], resume["y"]))
    time.sleep(0.1)
    b.touch("touchEnd", (3, resume["x"], resume["y"]))
    b.wait_for("!JSON.parse(Module.ccall('stuntline_position', 'string', ['string'], "
               "['Results/PausePanel'])).active", "the ride again after a third finger's tap", timeout=5)
    time.sleep(0.3)
    after = speed(b, args.bike)
    b.touch("touchEnd", thumb)
    print(f"web-test: touch: throttle held through a pause and a resume tapped by other fingers, "
          f"{before:.1f} m/s before, {after:.1f} m/s after")
    if after <= before:
        raise Fail(f"the held throttle did not outlast the other fingers' taps ({before:.1f} m/s before, "
                   f"{after:.1f} m/s after)")

    # Held in landscape and tipped toward or away from the player: gravity along the device's
    # short side, in g (cos beta sin gamma), as a phone's accelerometer reads it.
    readings = []
    for beta, gamma, want in ((0, 30, 0.5), (0, -30, -0.5), (60, 30, 0.25)):
        b.call("DeviceOrientation.setDeviceOrientationOverride", session=True, alpha=0, beta=beta, gamma=gamma)
        got = b.wait_for(f"(function(){{var t = Module.ccall('stuntline_tilt', 'number', [], []);"
                         f" return Math.abs(t - {want}) < 0.01 ? t : null;}})()",
                         f"a tilt of {want} g from beta {beta}, gamma {gamma}", timeout=5)
        readings.append(f"{got:+.2f} g at beta {beta} gamma {gamma}")
    b.call("DeviceOrientation.clearDeviceOrientationOverride", session=True)
    print("web-test: tilt: " + ", ".join(readings))

    # A phone held upright is asked to turn; held sideways it shows the game.
    shown = "getComputedStyle(document.getElementById('turn')).display !== 'none'"
    b.call("Emulation.setDeviceMetricsOverride", session=True, width=390, height=844, deviceScaleFactor=1, mobile=True)
    b.wait_for(shown, "the turn-your-phone notice on an upright phone", timeout=5)
    b.screenshot(os.path.join(args.out, "web-phone-upright.png"))
    b.call("Emulation.setDeviceMetricsOverride", session=True, width=844, height=390, deviceScaleFactor=1, mobile=True)
    b.wait_for(f"!({shown})", "the notice to go on a sideways phone", timeout=5)
    time.sleep(0.5)  # the game takes the new size
    b.screenshot(os.path.join(args.out, "web-phone.png"))
    print("web-test: an upright phone is asked to turn; a sideways one shows the game")


def bench(b, url, args):
    b.call("Page.navigate", session=True, url=url)
    started(b)
    first = b.js("window.stuntline.firstFrameMs")
    b.call("Page.navigate", session=True, url=url + "?" + args.ride_query)
    started(b)
    time.sleep(1.0)
    rider, n0, t0, ms0 = Rider(b), None, 0.0, 0.0
    try:
        t_end = time.time() + 1.0 + args.seconds
        while time.time() < t_end:
            if time.time() >= t_end - args.seconds and n0 is None:
                n0, t0, ms0 = frames(b), time.time(), b.js("window.stuntline.frameMs")
            rider.steer(position(b, args.bike)["pitch"], scene_time(b))
            time.sleep(0.02)
        n = frames(b) - n0
        fps = n / (time.time() - t0)
        busy = (b.js("window.stuntline.frameMs") - ms0) / max(n, 1)
    finally:
        rider.release()
    print(f"web_first_frame_ms {first:.0f} ms")
    print(f"web_fps_{args.size} {fps:.1f} fps")
    print(f"web_frame_cpu_ms {busy:.2f} ms")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("job", choices=["test", "bench"])
    p.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    p.add_argument("--path", default="Play,Mode_1,LevelButton0,TaskNext,select",
                   help="buttons to click from the menu, in order (the first ride passes the garage)")
    p.add_argument("--query", default="", help="page flags, e.g. level=0 (start riding at once)")
    p.add_argument("--scene", default="GamePlay", help="the scene the clicks lead to")
    p.add_argument("--ride", type=float, default=120.0, help="most seconds of game time to reach the finish")
    p.add_argument("--attempts", type=int, default=3, help="rides of level 0 (each with three chances) to finish it")
    p.add_argument("--shot-at", type=float, default=12.0, help="game second of the mid-ride screenshot")
    p.add_argument("--bike", default="Bike1/body", help="the ridden bike's body (its pitch steers the rider)")
    p.add_argument("--expect", default="l1=1",
                   help="saved values the finished ride must leave (l1=1: level 1 is open)")
    p.add_argument("--ride-query", default="level=0", help="page flags of the riding benchmark")
    p.add_argument("--seconds", type=float, default=10.0, help="seconds the frame rate is measured over")
    p.add_argument("--size", default="1280x720", help="the page's size in CSS pixels, WxH")
    args = p.parse_args()
    page = os.path.join(args.build, "stuntline.html")
    if not os.path.exists(page):
        print(f"web-test: {page} is missing: run scripts/web-build.sh first", file=sys.stderr)
        return 1
    server = serve(args.build)
    url = f"http://127.0.0.1:{server.server_address[1]}/stuntline.html"
    with tempfile.TemporaryDirectory(prefix="stuntline-web-") as profile:
        with open(os.path.join(profile, "chromium.log"), "w") as log:
            width, height = (int(v) for v in args.size.split("x"))
            b = Browser(os.path.join(profile, "profile"), width, height, log)
            try:
                (test if args.job == "test" else bench)(b, url, args)
                return 0
            except Fail as e:
                print(f"web-test: FAILED: {e}", file=sys.stderr)
                print("web-test: the page's last console lines:", file=sys.stderr)
                for line in b.console[-25:]:
                    print("  " + line, file=sys.stderr)
                return 1
            finally:
                b.close()
                server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
