#!/usr/bin/python3
"""Opens the browser smoke page in headless Chromium and passes only when it prints its "smoke ok" line.

Usage: /usr/bin/python3 tests/web/run_smoke.py PAGE_DIR [--expect-fail]
PAGE_DIR is what tests/web/smoke/build.sh made (BUILD_DIR/web-smoke). The folder is served on 127.0.0.1 by a
small http.server in a thread; the page's console is read through the browser log. Any uncaught error, abort
or "smoke fail" line fails the run at once; a page that never reports fails after a bounded wait.
--expect-fail turns the verdict round, for proving on a broken page that the check can fail.
"""
import functools
import http.server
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

# Bounded wait for the page: loading and compiling the wasm under SwiftShader on a busy machine is slow.
PAGE_LIMIT_S = 60
POLL_S = 0.5

CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu-sandbox", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", "--disable-quic", "--window-size=640,480",
]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def is_failure(entry):
    message = entry.get("message", "")
    return entry.get("level") == "SEVERE" or "smoke fail" in message or "Aborted(" in message


def run(page_dir):
    """Returns (passed, the console lines)."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=page_dir))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    lines = []
    with tempfile.TemporaryDirectory(prefix="smoke-chromium-") as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + profile]:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get("http://127.0.0.1:%d/index.html" % server.server_address[1])
            deadline = time.monotonic() + PAGE_LIMIT_S
            while time.monotonic() < deadline:
                for entry in driver.get_log("browser"):
                    lines.append("%s %s" % (entry.get("level"), entry.get("message")))
                    if is_failure(entry):
                        return False, lines
                    if "smoke ok" in entry.get("message", ""):
                        # Let anything the page does after its line (the audio callback) surface too.
                        time.sleep(2)
                        for late in driver.get_log("browser"):
                            lines.append("%s %s" % (late.get("level"), late.get("message")))
                            if is_failure(late):
                                return False, lines
                        return True, lines
                time.sleep(POLL_S)
            lines.append("no smoke line within %d s" % PAGE_LIMIT_S)
            return False, lines
        finally:
            driver.quit()
            server.shutdown()


def main():
    args = sys.argv[1:]
    expect_fail = "--expect-fail" in args
    args = [a for a in args if a != "--expect-fail"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    passed, lines = run(args[0])
    for line in lines:
        print(line)
    if passed == expect_fail:
        print("web smoke: %s" % ("page passed but a failure was expected" if expect_fail else "FAILED"))
        return 1
    print("web smoke: %s" % ("failed as expected" if expect_fail else "passed"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
