#!/usr/bin/python3
"""Plays the browser build in headless Chromium: the start menu, Enter, some frames of play, a screenshot.

Usage: /usr/bin/python3 tests/web/run_game.py PAGE_DIR SHOT.png [--expect-fail]
PAGE_DIR is what `make web` wrote (BUILD_DIR/web). The folder is served on 127.0.0.1 by a small http.server in
a thread and the page's console is read through the browser log. The run passes when the game reports its start
menu (the web main loop prints one line and counts its iterations in Module.iterations), leaves the menu on
Enter, draws play frames whose picture differs from the menu's and is not one flat colour, and nothing on the
console is an uncaught error or an abort. Each wait is bounded. SHOT.png is the play picture, written whatever
the verdict once the game got that far. --expect-fail turns the verdict round, for proving the checks can fail.
"""
import base64
import functools
import http.server
import io
import os
import subprocess
import sys
import tempfile
import threading
import time

# Chromium, its driver and Debian's selenium come from the project's installer, only when missing.
subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts/install-deps.sh"), "webtest"],
               check=True)

from selenium import webdriver  # noqa: E402  (installed just above)
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

# Downloading the data, compiling the wasm and loading every room under SwiftShader on a busy machine is slow.
MENU_LIMIT_S = 180
PLAY_LIMIT_S = 120
# Frames of play before the picture is taken: enough for the world to have stepped and the shadow pass to run.
PLAY_FRAMES = 30
# Enter is held this long, across several frames, so that the menu's poll sees it.
KEY_HOLD_S = 0.5
POLL_S = 0.5

CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu-sandbox", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", "--disable-quic", "--window-size=1300,1000",
    "--autoplay-policy=no-user-gesture-required",
]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def is_failure(entry):
    message = entry.get("message", "")
    return (entry.get("level") == "SEVERE" or "Aborted(" in message or "abort" in message.lower()
            or "Uncaught" in message)


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.lines = []
        self.failed = None

    def read_console(self):
        for entry in self.driver.get_log("browser"):
            self.lines.append("%s %s" % (entry.get("level"), entry.get("message")))
            if is_failure(entry) and self.failed is None:
                self.failed = entry.get("message")

    def iterations(self):
        return self.driver.execute_script("return (window.Module && Module.iterations) || 0;")

    def wait_for(self, condition, limit_s, what):
        """True once `condition` holds; False at a console failure or after `limit_s` (noted in the lines)."""
        deadline = time.monotonic() + limit_s
        while time.monotonic() < deadline:
            self.read_console()
            if self.failed is not None:
                return False
            if condition():
                return True
            time.sleep(POLL_S)
        self.lines.append("no %s within %d s" % (what, limit_s))
        return False

    def canvas_png(self):
        return self.driver.find_element("id", "canvas").screenshot_as_png


def picture_stats(png):
    """The number of distinct colours and the bytes of the picture, through ImageMagick's stream output."""
    pixels = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png, capture_output=True,
                            check=True).stdout
    colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3 * 7)}
    return len(colours), pixels


def fraction_changed(a, b):
    if len(a) != len(b) or not a:
        return 1.0
    step = 3 * 7
    changed = sum(1 for i in range(0, len(a), step) if abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > 24)
    return changed / (len(a) // step)


def play(page_dir, shot):
    """Returns (passed, console lines)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=page_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with tempfile.TemporaryDirectory(prefix="game-chromium-") as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + profile]:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        page = Page(driver)
        try:
            driver.get("http://127.0.0.1:%d/index.html" % server.server_address[1])
            if not page.wait_for(lambda: any("start menu shown" in line for line in page.lines) and page.iterations() >= 3,
                                 MENU_LIMIT_S, "start menu"):
                return False, page.lines
            menu_colours, menu_pixels = picture_stats(page.canvas_png())
            page.lines.append("check: start menu reached, %d colours" % menu_colours)

            canvas = driver.find_element("id", "canvas")
            canvas.click()
            ActionChains(driver).key_down(Keys.ENTER).pause(KEY_HOLD_S).key_up(Keys.ENTER).perform()
            start = page.iterations()
            # A game that ended (on an error, or taking the key for Escape) stops counting and fails here.
            if not page.wait_for(lambda: page.iterations() >= start + PLAY_FRAMES, PLAY_LIMIT_S, "frames of play"):
                return False, page.lines
            png = page.canvas_png()
            with open(shot, "wb") as out:
                out.write(png)
            colours, pixels = picture_stats(png)
            changed = fraction_changed(menu_pixels, pixels)
            page.lines.append("check: %d iterations after Enter, %d colours, %.0f%% of the picture changed from the menu"
                              % (page.iterations() - start, colours, 100 * changed))
            time.sleep(1)
            page.read_console()
            if page.failed is not None:
                return False, page.lines
            # A flat picture means nothing was drawn; an unchanged one, that Enter did not start the play.
            if colours < 16 or changed < 0.2:
                page.lines.append("the play picture is flat or still the menu's")
                return False, page.lines
            return True, page.lines
        finally:
            driver.quit()
            server.shutdown()


def main():
    args = sys.argv[1:]
    expect_fail = "--expect-fail" in args
    args = [a for a in args if a != "--expect-fail"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    passed, lines = play(args[0], args[1])
    for line in lines:
        print(line)
    if passed == expect_fail:
        print("web game: %s" % ("page passed but a failure was expected" if expect_fail else "FAILED"))
        return 1
    print("web game: %s" % ("failed as expected" if expect_fail else "passed"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
