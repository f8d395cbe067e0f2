"""What every browser test of the page shares: a static server on 127.0.0.1, headless Chromium with WebGL 2 on
its software renderer, and the page's console read as it comes.

Run with Debian's /usr/bin/python3, whose selenium drives Debian's chromium through chromium-driver. Use:

    with Browser(page_dir) as browser:
        browser.open("index.html")
        if not browser.wait_for(lambda: browser.saw("start menu shown"), 60, "start menu"): ...

The server can be told to fail files (`missing`: answered 404, `broken`: answered 500, `damaged`: byte ranges
sent as zeros), so the page's error messages can be tested with the same folder; `serve` changes that between
two pages opened in one browser. Every wait is bounded; a console line that is an uncaught error
or an abort ends a wait at once and stays in `failed`.
"""
import functools
import json
import http.server
import os
import subprocess
import tempfile
import threading
import time

# Chromium, its driver and Debian's selenium come from the project's installer, only when missing.
subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts/install-deps.sh"), "webtest"],
               check=True)

from selenium import webdriver  # noqa: E402  (installed just above)
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402,F401  (for the tests)

POLL_S = 0.25
# Bounds on the waits the tests share, far above what the page takes even on a loaded machine: only a page that
# hangs meets them. The start-up (downloads, the game's start-up steps) up to the menu, and a stretch of play.
MENU_LIMIT_S = 180
PLAY_LIMIT_S = 120

# Without the background-networking flags Chromium keeps trying hosts this machine cannot reach.
CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu-sandbox", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required",
]

# A file of the player's folder in the page's file system (the script's first argument names it), read and
# written as the game reads and writes it: null when there is none; a write (its text the second argument) then
# tells the page that its storage changed, notes in `window.storageCopied` when the page has copied it, and returns
# the folder.
READ_PLAYER_FILE = """
try {
  return FS.readFile(Module.playerStorageFolder + '/tonalwayfarer/' + arguments[0], {encoding: 'utf8'});
} catch (error) {
  return null;
}
"""
WRITE_PLAYER_FILE = """
var folder = Module.playerStorageFolder + '/tonalwayfarer';
window.storageCopied = false;
Module.playerStorageCopied = function () { window.storageCopied = true; };
FS.mkdirTree(folder);
FS.writeFile(folder + '/' + arguments[0], arguments[1]);
Module.playerStorageChanged();
return folder;
"""


def parsed_json(text):
    """The JSON value of `text`, or None for no text or text that is not JSON."""
    try:
        return json.loads(text) if text else None
    except ValueError:
        return None


# What the browser's storage holds for a file of the player's folder (the script's first argument names it), as
# Emscripten's IndexedDB file system keeps it (a database named after the mounted folder, one entry per path);
# null when it holds none.
STORED_PLAYER_FILE = """
var done = arguments[arguments.length - 1];
var path = Module.playerStorageFolder + '/tonalwayfarer/' + arguments[0];
var request = indexedDB.open(Module.playerStorageFolder);
request.onerror = function () { done(null); };
request.onsuccess = function () {
  var db = request.result;
  if (!db.objectStoreNames.contains('FILE_DATA')) {
    db.close();
    done(null);
    return;
  }
  var get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
  get.onsuccess = function () {
    db.close();
    done(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
  };
  get.onerror = function () {
    db.close();
    done(null);
  };
};
"""


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
    missing = frozenset()
    broken = frozenset()
    damaged = {}  # name -> [(start, end)]: those bytes are sent as zeros
    sent = None  # the bytes of every file sent, by name (the page's transfer size)

    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/")
        if name in self.missing:
            self.send_error(404)
            return
        if name in self.broken:
            self.send_error(500)
            return
        path = self.translate_path(self.path)
        if self.sent is not None and os.path.isfile(path):
            self.sent[name] = os.path.getsize(path)
        if name in self.damaged:
            with open(path, "rb") as original:
                body = bytearray(original.read())
            for start, end in self.damaged[name]:
                body[start:end] = bytes(end - start)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        # Every page opened asks again: a file cached from an earlier open would hide the failure asked for.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def is_failure(entry):
    message = entry.get("message", "")
    return (entry.get("level") == "SEVERE" or "Aborted(" in message or "abort" in message.lower()
            or "Uncaught" in message)


class Browser:
    def __init__(self, page_dir, width=1300, height=1000, missing=(), broken=(), allow_errors=False,
                 sound_needs_gesture=False, flags=(), phone=None):
        """`allow_errors`: a page expected to fail (a missing file) logs its failed request as an error.
        `sound_needs_gesture`: audio waits for the first gesture on the page, the default policy of desktop Chrome.
        `flags`: Chromium's command-line flags besides the shared ones.
        `phone`: (width, height, pixel ratio) of an emulated phone, touch and mobile on; None for a desktop."""
        self.page_dir = page_dir
        self.size = (width, height)
        self.sent = {}
        self.handler = type("PageHandler", (Handler,), {"sent": self.sent})
        self.serve(missing, broken)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                      functools.partial(self.handler, directory=page_dir))
        self.allow_errors = allow_errors
        self.flags = [f for f in CHROMIUM_FLAGS if not (sound_needs_gesture and f.startswith("--autoplay-policy="))]
        if sound_needs_gesture:
            self.flags.append("--autoplay-policy=document-user-activation-required")
        self.flags += list(flags)
        self.lines = []
        self.entries = []  # the console's entries as the driver gives them (with their timestamps, epoch ms)
        self.failed = None
        self.driver = None
        self.profile = None
        self.phone = phone

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.profile = tempfile.TemporaryDirectory(prefix="game-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in self.flags + ["--window-size=%d,%d" % self.size, "--user-data-dir=" + self.profile.name]:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        if self.phone:
            width, height, ratio = self.phone
            options.add_experimental_option("mobileEmulation", {"deviceMetrics": {
                "width": width, "height": height, "pixelRatio": ratio, "touch": True, "mobile": True}})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        return self

    def __exit__(self, *exc):
        try:
            if self.driver:
                self.driver.quit()
        finally:
            self.server.shutdown()
            self.profile.cleanup()

    def serve(self, missing=(), broken=(), damaged=None):
        """What the server fails from now on (see the module's comment)."""
        self.handler.missing = frozenset(missing)
        self.handler.broken = frozenset(broken)
        self.handler.damaged = dict(damaged or {})

    def before_page_scripts(self, source):
        """Runs `source` in every page opened from now on, before the page's own scripts."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def emulate_window(self, width, height, pixel_ratio=1.0):
        """The page's window as `width` x `height` CSS pixels at `pixel_ratio` device pixels each."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": pixel_ratio, "mobile": False})

    def url(self, page="index.html"):
        return "http://127.0.0.1:%d/%s" % (self.server.server_address[1], page)

    def open(self, page="index.html"):
        self.driver.get(self.url(page))

    def read_console(self):
        for entry in self.driver.get_log("browser"):
            self.entries.append(entry)
            self.lines.append("%s %s" % (entry.get("level"), entry.get("message")))
            if not self.allow_errors and is_failure(entry) and self.failed is None:
                self.failed = entry.get("message")

    def saw(self, text):
        return any(text in line for line in self.lines)

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def iterations(self):
        return self.script("return (window.Module && Module.iterations) || 0;")

    def page(self, field):
        """A field of the page's own record (src/platform/web/page/page.js): state, failure, message, timings..."""
        return self.script("return window.tonalwayfarerPage ? tonalwayfarerPage[arguments[0]] : null;", field)

    def wait_for_menu(self, limit_s, frames=3):
        """True once the start-up is over and the menu has been drawn for `frames` iterations."""
        if not self.wait_for(lambda: self.page("state") == "playing", limit_s, "start menu"):
            return False
        start = self.iterations()
        return self.wait_for(lambda: self.iterations() >= start + frames, 30, "menu frames")

    def frames_on(self, count, what, limit_s=PLAY_LIMIT_S):
        """True once the main loop has run `count` more iterations (the page's own frames, not the clock's)."""
        start = self.iterations()
        return self.wait_for(lambda: self.iterations() >= start + count, limit_s, what)

    def wait_for(self, condition, limit_s, what):
        """True once `condition` holds; False at a console failure or after `limit_s` (noted in the lines)."""
        deadline = time.monotonic() + limit_s
        while time.monotonic() < deadline:
            self.read_console()
            if self.failed is not None:
                self.lines.append("console failure while waiting for %s" % what)
                return False
            if condition():
                return True
            time.sleep(POLL_S)
        self.lines.append("no %s within %d s" % (what, limit_s))
        return False

    def settle(self, seconds=1.0):
        """Lets the page run on for a moment and reads what it printed; False at a console failure."""
        time.sleep(seconds)
        self.read_console()
        return self.failed is None

    def press(self, key, hold_s=0.3):
        """Holds `key` (a selenium Keys value or a character) on the focused element across several frames."""
        ActionChains(self.driver).key_down(key).pause(hold_s).key_up(key).perform()

    def press_fresh(self, key):
        """One press, then two of the game's iterations, so that the next press of the same key is a fresh one
        whatever the page's pace (a key pressed twice between two snapshots counts once)."""
        self.press(key, 0.15)
        start = self.iterations()
        self.wait_for(lambda: self.iterations() >= start + 2, 30, "two iterations")

    def start_play(self):
        """Clicks the picture and presses Enter on the start menu; True once play (or its help) shows."""
        self.driver.find_element("id", "canvas").click()
        self.press(Keys.ENTER, 0.5)
        return self.wait_for(lambda: self.page("screen") in ("help", "play"), PLAY_LIMIT_S, "play")

    def touch(self, kind, points=()):
        """One touch event through the DevTools protocol: kind is touchStart, touchMove, touchEnd or touchCancel;
        points are (x, y, finger) in CSS pixels, every finger still down (none ends them all)."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": finger} for x, y, finger in points]})

    def canvas_png(self):
        return self.driver.find_element("id", "canvas").screenshot_as_png


def picture_stats(png):
    """The number of distinct colours (of every 7th pixel) and the RGB bytes, through ImageMagick."""
    pixels = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png, capture_output=True,
                            check=True).stdout
    colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3 * 7)}
    return len(colours), pixels


def fraction_changed(a, b):
    """The share of sampled pixels that differ clearly between two pictures of one size (1.0 for other sizes)."""
    if len(a) != len(b) or not a:
        return 1.0
    step = 3 * 7
    changed = sum(1 for i in range(0, len(a), step)
                  if abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > 24)
    return changed / (len(a) // step)


def main_of(name, run, usage):
    """The command line every page test shares: `PAGE_DIR SHOT.png [--expect-fail]`. `run(page_dir, shot)` gives
    (passed, lines); the lines are printed, then the verdict "web NAME: ...". --expect-fail turns it round, for
    proving on a planted fault that the checks can fail. Returns the exit status."""
    import sys
    args = sys.argv[1:]
    expect_fail = "--expect-fail" in args
    args = [a for a in args if a != "--expect-fail"]
    if len(args) != 2:
        print(usage, file=sys.stderr)
        return 2
    passed, lines = run(args[0], args[1])
    for line in lines:
        print(line)
    if passed == expect_fail:
        print("web %s: %s" % (name, "page passed but a failure was expected" if expect_fail else "FAILED"))
        return 1
    print("web %s: %s" % (name, "failed as expected" if expect_fail else "passed"))
    return 0
