#!/usr/bin/python3
"""Keys and mouse in the browser as on the desktop: the browser's own shortcuts held off, the free camera still.

Usage: /usr/bin/python3 tests/web/run_input.py PAGE_DIR SHOT.png [--expect-fail]
The run passes when
- the browser's default action is held off for the game's keys that have one (F1 help, F3 search, F5 reload,
  F6 address bar, Space scrolling; packaging/web/page.js): their keydown events come out
  default-prevented, while a key the game leaves to the browser (F12, its developer tools) does not;
- the free camera (key 2) stands still while the mouse rests, though the pointer rests away from the canvas's
  corner (Emscripten's GLFW cannot recentre the cursor; src/platform/web/Mouse.cpp counts movement itself);
- movement of the locked pointer turns it, and it stands still again afterwards. Headless Chromium's pointer
  lock is stood in for: the page is told the canvas holds it, and the movement comes as mousemove events.
SHOT.png is the free camera's picture after the turn.
"""
import sys

from browser import Browser, Keys, fraction_changed, picture_stats, main_of

MENU_LIMIT_S = 180
PLAY_LIMIT_S = 120
SETTLE_FRAMES = 8

RECORD = """
window.prevented = {};
document.addEventListener('keydown', function (event) { window.prevented[event.code] = event.defaultPrevented; });
"""
HELD_OFF = {"F1": Keys.F1, "F3": Keys.F3, "F5": Keys.F5, "F6": Keys.F6, "Space": Keys.SPACE}
LEFT_ALONE = {"F12": Keys.F12}

LOCK_AND_MOVE = """
Object.defineProperty(document, 'pointerLockElement', {configurable: true, get: function () { return Module.canvas; }});
for (var i = 0; i < 10; ++i)
  Module.canvas.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, movementX: 30, movementY: -4}));
"""


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for(lambda: page.saw("start menu shown") and page.iterations() >= 3, MENU_LIMIT_S,
                             "start menu"):
            return False, page.lines

        def frames_on(count, what):
            start = page.iterations()
            return page.wait_for(lambda: page.iterations() >= start + count, PLAY_LIMIT_S, what)

        def picture():
            return picture_stats(page.canvas_png())[1]

        # The click leaves the pointer in the middle of the canvas.
        page.driver.find_element("id", "canvas").click()
        page.press(Keys.ENTER, 0.5)
        if not frames_on(20, "frames of play"):
            return False, page.lines
        page.script(RECORD)
        for key in list(HELD_OFF.values()) + list(LEFT_ALONE.values()):
            page.press(key, 0.2)
            if not frames_on(2, "frames after a key"):
                return False, page.lines
        prevented = page.script("return window.prevented;")
        page.lines.append("check: default prevented for %s" % ", ".join(
            "%s %s" % (code, prevented.get(code)) for code in list(HELD_OFF) + list(LEFT_ALONE)))
        # F1 has hidden the help panel the play starts with; F3 again leaves the wireframe view.
        page.press(Keys.F3, 0.2)

        page.press("2", 0.3)
        if not frames_on(SETTLE_FRAMES, "frames of the free camera"):
            return False, page.lines
        first = picture()
        if not frames_on(SETTLE_FRAMES, "more frames of the free camera"):
            return False, page.lines
        resting = fraction_changed(first, picture())
        page.script(LOCK_AND_MOVE)
        if not frames_on(SETTLE_FRAMES, "frames after the pointer moved"):
            return False, page.lines
        png = page.canvas_png()
        with open(shot, "wb") as out:
            out.write(png)
        turned_to = picture_stats(png)[1]
        turned = fraction_changed(first, turned_to)
        if not frames_on(SETTLE_FRAMES, "frames after the turn"):
            return False, page.lines
        after = fraction_changed(turned_to, picture())
        page.lines.append("check: free camera: %.0f%% changed with the mouse resting, %.0f%% after the pointer "
                          "moved, %.0f%% in the frames after that" % (100 * resting, 100 * turned, 100 * after))
        if not page.settle():
            return False, page.lines

        passed = True
        if not all(prevented.get(code) is True for code in HELD_OFF):
            page.lines.append("the browser's own action is not held off for every game key")
            passed = False
        if not all(prevented.get(code) is False for code in LEFT_ALONE):
            page.lines.append("a key the game does not use was kept from the browser")
            passed = False
        if resting > 0.05 or after > 0.05:
            page.lines.append("the free camera turns with the mouse resting")
            passed = False
        if turned < 0.2:
            page.lines.append("the locked pointer's movement did not turn the free camera")
            passed = False
        return passed, page.lines


if __name__ == "__main__":
    sys.exit(main_of("input", run, __doc__))
