#!/usr/bin/python3
"""The page's words when the game cannot run, each read from the page in headless Chromium (one browser, the page
opened once per case):
- the data file missing (the server answers 404) and failing (500), the wasm missing, the script failing: the
  download's message names the file and the server's answer;
- a browser without WebGL 2 (getContext('webgl2') answers null, injected before the page's scripts): the page
  says so before downloading anything; and a browser whose WebGL 2 fails only for the game's own canvas, so
  that the game's context creation fails after the page's check: the same message;
- the font in the data damaged (its bytes sent as zeros): the game prints its own line and ends as on the
  desktop, and the page shows that line;
- a lost context (WEBGL_lose_context's loseContext() once the menu shows): the page says the graphics stopped.
In every case the page must have its message on show (the panel displayed, the text non-empty) and still
answer a script, and a control to try again.

Usage: /usr/bin/python3 tests/web/run_errors.py PAGE_DIR SHOT.png [--expect-fail]
SHOT.png is the page as the last case left it. --expect-fail turns the verdict round.
"""
import json
import os
import re
import sys

from browser import MENU_LIMIT_S, Browser, main_of

FAIL_LIMIT_S = 120

# Runs before the page's scripts: WebGL 2 refused to every canvas, or only to the game's.
NO_WEBGL2 = """(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type) {
    if (type === 'webgl2' && (!window.onlyTheGamesCanvas || this.id === 'canvas')) return null;
    return getContext.apply(this, arguments);
  };
})();"""


def font_bytes(page_dir):
    """Where the font lies in the data file, from the loader's file table in the page's script."""
    with open(os.path.join(page_dir, "tonalwayfarer.js"), encoding="utf-8") as script:
        found = re.search(r'"filename":"/res/SHOWG.ttf","start":(\d+),"end":(\d+)', script.read())
    return int(found.group(1)), int(found.group(2))


def failure_shown(page, kind, words):
    """The page failed as `kind`, with all of `words` in its message, on show, and still answering."""
    if not page.wait_for(lambda: page.page("state") == "failed", FAIL_LIMIT_S, "the %s message" % kind):
        return False
    text = page.script("return document.getElementById('message').textContent;")
    shown = page.script("var panel = document.getElementById('panel'), again = document.getElementById('again');"
                        "return !panel.hidden && panel.offsetHeight > 0 && !again.hidden;")
    failure = page.page("failure")
    page.lines.append("check: %s: failure %r, message shown %s: %r" % (kind, failure, shown, text))
    return failure == kind and shown and all(word in text for word in words)


def run(page_dir, shot):
    checks = []
    with Browser(page_dir, allow_errors=True) as page:
        page.serve(missing={"tonalwayfarer.data"})
        page.open()
        checks.append(failure_shown(page, "download", ["404", "tonalwayfarer.data", "could not be downloaded"]))

        page.serve(broken={"tonalwayfarer.data"})
        page.open()
        checks.append(failure_shown(page, "download", ["500", "tonalwayfarer.data", "try again"]))

        page.serve(missing={"tonalwayfarer.wasm"})
        page.open()
        checks.append(failure_shown(page, "download", ["404", "tonalwayfarer.wasm"]))

        page.serve(broken={"tonalwayfarer.js"})
        page.open()
        checks.append(failure_shown(page, "download", ["500", "tonalwayfarer.js"]))

        start, end = font_bytes(page_dir)
        page.serve(damaged={"tonalwayfarer.data": [(start, end)]})
        page.open()
        checks.append(failure_shown(page, "exit", ["Unable to load myfont.ttf", "status 1"]))

        page.serve()
        page.open()
        if page.wait_for_menu(MENU_LIMIT_S):
            page.script("Module.ctx.getExtension('WEBGL_lose_context').loseContext();")
            checks.append(failure_shown(page, "context-lost", ["WebGL", "Reload"]))
        else:
            checks.append(False)

        page.before_page_scripts("window.onlyTheGamesCanvas = true;" + NO_WEBGL2)
        page.open()
        checks.append(failure_shown(page, "no-webgl2", ["WebGL 2"]))

        page.before_page_scripts("window.onlyTheGamesCanvas = false;")
        page.open()
        checks.append(failure_shown(page, "no-webgl2", ["WebGL 2"]))
        downloaded = page.script("return tonalwayfarerPage.bytes[0];")
        page.lines.append("check: without WebGL 2 the page downloaded %s bytes" % downloaded)
        checks.append(downloaded == 0)

        with open(shot, "wb") as out:
            out.write(page.driver.get_screenshot_as_png())
        page.lines.append("checks: %s" % json.dumps(checks))
        return all(checks), page.lines


if __name__ == "__main__":
    sys.exit(main_of("errors", run, __doc__))
