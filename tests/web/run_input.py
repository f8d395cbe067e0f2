#!/usr/bin/python3
"""Keys and mouse in the browser as on the desktop: the browser's own shortcuts held off, the free camera still.

Usage: /usr/bin/python3 tests/web/run_input.py PAGE_DIR SHOT.png [--expect-fail]
The run passes when
- the browser's default action is held off for every key the game reads and the F keys between them (F1
  help, F3 search, F5 reload, F6 address bar, Space scrolling, Enter pressing a focused button;
  src/platform/web/page/page.js): each of their keydown events comes out default-prevented, while keys the game
  leaves to the browser (F12, its developer tools; Q) do not. They are all pressed in the start menu, which
  reads only Enter, so that driving, pausing and switching leave the play below alone; Enter (the keypad's)
  starts the play, and the main Enter and the five with the browser's most visible uses are pressed in play;
- the free camera (key 2) stands still while the mouse rests, though the pointer rests away from the canvas's
  corner (Emscripten's GLFW cannot recentre the cursor; src/platform/web/Mouse.cpp counts movement itself);
- movement of the locked pointer turns it, and it stands still again afterwards. Headless Chromium's pointer
  lock is stood in for: the page is told the canvas holds it, and the movement comes as mousemove events.
SHOT.png is the free camera's picture after the turn.
"""
import sys

from browser import MENU_LIMIT_S, Browser, Keys, fraction_changed, picture_stats, main_of

SETTLE_FRAMES = 8

# Every keydown of each code, as the page's own listener left it.
RECORD = """
window.prevented = {};
document.addEventListener('keydown', function (event) {
  (window.prevented[event.code] = window.prevented[event.code] || []).push(event.defaultPrevented);
});
"""
# The keys the game reads (src/platform/Keys.h) and the F keys between them, by the DOM's codes. WebDriver's
# RETURN is the main Enter key, its ENTER the keypad's.
IN_PLAY = {"F1": Keys.F1, "F3": Keys.F3, "F5": Keys.F5, "F6": Keys.F6, "Space": Keys.SPACE}
AT_THE_MENU = {"F2": Keys.F2, "F4": Keys.F4, "F7": Keys.F7, "F8": Keys.F8, "F9": Keys.F9, "KeyW": "w", "KeyA": "a",
               "KeyS": "s", "KeyD": "d", "KeyR": "r", "KeyP": "p", "KeyG": "g", "Digit1": "1", "Digit2": "2",
               **IN_PLAY}
STARTS_PLAY = {"NumpadEnter": Keys.ENTER}
AFTER_START = {"Enter": Keys.RETURN}
HELD_OFF = {**AT_THE_MENU, **STARTS_PLAY, **AFTER_START}
LEFT_ALONE = {"F12": Keys.F12, "KeyQ": "q"}

LOCK_AND_MOVE = """
Object.defineProperty(document, 'pointerLockElement', {configurable: true, get: function () { return Module.canvas; }});
for (var i = 0; i < 10; ++i)
  Module.canvas.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, movementX: 30, movementY: -4}));
"""


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines

        def picture():
            return picture_stats(page.canvas_png())[1]

        def press_each(keys):
            for key in keys:
                page.press(key, 0.2)
                if not page.frames_on(2, "frames after a key"):
                    return False
            return True

        # The click leaves the pointer in the middle of the canvas.
        page.driver.find_element("id", "canvas").click()
        page.script(RECORD)
        if not press_each(list(AT_THE_MENU.values()) + list(LEFT_ALONE.values())):
            return False, page.lines
        page.press(Keys.ENTER, 0.5)
        if not page.frames_on(20, "frames of play"):
            return False, page.lines
        if not press_each(list(IN_PLAY.values()) + list(AFTER_START.values()) + list(LEFT_ALONE.values())):
            return False, page.lines
        prevented = page.script("return window.prevented;")
        page.lines.append("check: default prevented for %s" % ", ".join(
            "%s %s" % (code, prevented.get(code)) for code in list(HELD_OFF) + list(LEFT_ALONE)))
        # F1 has hidden the help panel the play starts with; F3 again leaves the wireframe view.
        page.press(Keys.F3, 0.2)

        page.press("2", 0.3)
        if not page.frames_on(SETTLE_FRAMES, "frames of the free camera"):
            return False, page.lines
        first = picture()
        if not page.frames_on(SETTLE_FRAMES, "more frames of the free camera"):
            return False, page.lines
        resting = fraction_changed(first, picture())
        page.script(LOCK_AND_MOVE)
        if not page.frames_on(SETTLE_FRAMES, "frames after the pointer moved"):
            return False, page.lines
        png = page.canvas_png()
        with open(shot, "wb") as out:
            out.write(png)
        turned_to = picture_stats(png)[1]
        turned = fraction_changed(first, turned_to)
        if not page.frames_on(SETTLE_FRAMES, "frames after the turn"):
            return False, page.lines
        after = fraction_changed(turned_to, picture())
        page.lines.append("check: free camera: %.0f%% changed with the mouse resting, %.0f%% after the pointer "
                          "moved, %.0f%% in the frames after that" % (100 * resting, 100 * turned, 100 * after))
        if not page.settle():
            return False, page.lines

        passed = True
        # Each code pressed came as a keydown at least once; none of a game key's may reach the browser.
        not_held_off = [code for code in HELD_OFF if not prevented.get(code) or not all(prevented[code])]
        if not_held_off:
            page.lines.append("the browser's own action is not held off for %s" % ", ".join(not_held_off))
            passed = False
        kept = [code for code in LEFT_ALONE if not prevented.get(code) or any(prevented[code])]
        if kept:
            page.lines.append("keys the game does not use were kept from the browser: %s" % ", ".join(kept))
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
