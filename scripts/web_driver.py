#!/usr/bin/env python3
"""Plays the browser build in headless Chromium over the DevTools protocol.

Serves build-web/ on 127.0.0.1 only, starts Debian's chromium with the protocol on a pipe (no
port is opened), and either tests the game (menu to level 0, a ride on the keyboard, screenshots,
progress kept across a reload) or measures it (first frame, frame rate while riding).

  web_driver.py test  --out docs/screenshots --path Play,LevelButton0
  web_driver.py bench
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


def ride(b, seconds):
    """Full throttle, a lean back over the first jump, a lean forward to land."""
    b.key("up", True)
    t0 = time.time()
    plan = [(1.5, "left", True), (2.3, "left", False), (3.2, "right", True), (3.8, "right", False)]
    while time.time() - t0 < seconds:
        while plan and time.time() - t0 >= plan[0][0]:
            _, k, down = plan.pop(0)
            b.key(k, down)
        time.sleep(0.05)
    b.key("up", False)


# --- the two jobs --------------------------------------------------------------------------------
def test(b, url, args):
    if args.query:
        url += "?" + args.query
    b.call("Page.navigate", session=True, url=url)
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
    time.sleep(1.5)  # the level builds and the bike settles
    n0, t0 = frames(b), time.time()
    ride(b, args.ride)
    fps = (frames(b) - n0) / (time.time() - t0)
    print(f"web-test: rode level 0 for {args.ride:.0f} s at {fps:.0f} frames per second")
    b.screenshot(os.path.join(args.out, "web-level0.png"))

    first = saved(b)
    if not first:
        raise Fail("nothing was saved after riding level 0")
    b.wait_for("Module.persistedCount > 0", "the progress to reach IndexedDB", timeout=20)
    time.sleep(1.0)  # the last copy to IndexedDB finishes
    before = saved(b)
    # Keys the game rewrites every frame (a running timer) change in the new run too: compare
    # the values that held still for that second, and ask every key to be there.
    steady = {k: v for k, v in before.items() if first.get(k) == v}
    b.call("Page.reload", session=True)
    b.wait_for("!window.stuntline || window.stuntline.frames === 0", "the reload to begin", timeout=20)
    started(b)
    after = saved(b)
    lost = {k: v for k, v in steady.items() if after.get(k) != v}
    lost.update({k: before[k] for k in before if k not in after})
    if lost:
        raise Fail(f"saved progress lost across the reload: {lost} (after: {after})")
    print(f"web-test: {len(before)} saved keys kept across the reload ({len(steady)} compared by value)")


def bench(b, url, args):
    b.call("Page.navigate", session=True, url=url)
    started(b)
    first = b.js("window.stuntline.firstFrameMs")
    b.call("Page.navigate", session=True, url=url + "?" + args.ride_query)
    started(b)
    time.sleep(2.0)
    b.key("up", True)
    time.sleep(1.0)
    n0, t0 = frames(b), time.time()
    time.sleep(args.seconds)
    fps = (frames(b) - n0) / (time.time() - t0)
    b.key("up", False)
    print(f"web_first_frame_ms {first:.0f} ms")
    print(f"web_fps_1280x720 {fps:.1f} fps")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("job", choices=["test", "bench"])
    p.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    p.add_argument("--path", default="Play,LevelButton0", help="buttons to click from the menu, in order")
    p.add_argument("--query", default="", help="page flags, e.g. level=0 (start riding at once)")
    p.add_argument("--scene", default="GamePlay", help="the scene the clicks lead to")
    p.add_argument("--ride", type=float, default=6.0, help="seconds to ride")
    p.add_argument("--ride-query", default="level=0", help="page flags of the riding benchmark")
    p.add_argument("--seconds", type=float, default=5.0, help="seconds the frame rate is measured over")
    args = p.parse_args()
    page = os.path.join(args.build, "stuntline.html")
    if not os.path.exists(page):
        print(f"web-test: {page} is missing: run scripts/web-build.sh first", file=sys.stderr)
        return 1
    server = serve(args.build)
    url = f"http://127.0.0.1:{server.server_address[1]}/stuntline.html"
    with tempfile.TemporaryDirectory(prefix="stuntline-web-") as profile:
        with open(os.path.join(profile, "chromium.log"), "w") as log:
            b = Browser(os.path.join(profile, "profile"), 1280, 720, log)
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
