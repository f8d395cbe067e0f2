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
- movement of the locked pointer turns it, and it stands still again afterwards. The pointer lock is stood in
  for here: the page is told the canvas holds it, and the movement comes as mousemove events;
- a click on the picture locks the pointer only for the free camera: with the follow camera (in the menu and in
  play) it leaves document.pointerLockElement null and the Full screen button takes the next click; with the
  free camera it locks;
- Escape says at once what it did: in full screen it leaves it, with the pointer locked it lets go of it, and
  either shows the page's line about it in the very event (before another frame), the game still on; with
  neither it ends the game, the page's end panel up in the frame that reads the key.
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

# Each Escape's keydown as the first listener of all sees it, and the first moment the page's line about what it
# did and the end panel showed, each with the main loop's iterations then: a change seen with the count of the
# key's own moment came before any further frame.
WATCH_ESCAPE = """
window.escapes = [];
window.addEventListener('keydown', function (event) {
  if (event.code === 'Escape' && !event.repeat) window.escapes.push({key: Module.iterations, hint: null, ended: null});
}, true);
document.addEventListener('DOMContentLoaded', function () {
  var hint = document.getElementById('hint'), panel = document.getElementById('panel');
  new MutationObserver(function () {
    var last = window.escapes[window.escapes.length - 1];
    if (!last) return;
    if (!hint.hidden && last.hint === null) last.hint = Module.iterations;
    if (!panel.hidden && tonalwayfarerPage.state === 'ended' && last.ended === null) last.ended = Module.iterations;
  }).observe(document.body, {attributes: true, subtree: true, attributeFilter: ['hidden']});
});
"""
LOCKED = "return document.pointerLockElement === Module.canvas;"
FULL = "return !!document.fullscreenElement;"

LOCK_AND_MOVE = """
Object.defineProperty(document, 'pointerLockElement', {configurable: true, get: function () { return Module.canvas; }});
for (var i = 0; i < 10; ++i)
  Module.canvas.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, movementX: 30, movementY: -4}));
"""


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.before_page_scripts(WATCH_ESCAPE)
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        passed = True

        def picture():
            return picture_stats(page.canvas_png())[1]

        def press_each(keys):
            for key in keys:
                page.press(key, 0.2)
                if not page.frames_on(2, "frames after a key"):
                    return False
            return True

        # The click leaves the pointer in the middle of the canvas.
        canvas = page.driver.find_element("id", "canvas")
        canvas.click()
        if not page.frames_on(2, "frames after a click in the menu"):
            return False, page.lines
        locked_in_menu = page.script(LOCKED)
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

        # From here the pointer lock is the browser's own again, and the follow camera's.
        page.script("delete document.pointerLockElement;")
        page.press("1", 0.3)
        canvas.click()
        if not page.frames_on(2, "frames after a click in play"):
            return False, page.lines
        locked_in_play = page.script(LOCKED)
        page.driver.find_element("id", "fullscreen").click()
        full_after_button = page.wait_for(lambda: page.script(FULL), 20, "full screen")

        def escape(what):
            """Presses Escape; (its record, the page's state, its line, full screen, lock) once it has settled."""
            page.press(Keys.ESCAPE, 0.2)
            page.wait_for(lambda: page.page("state") != "playing" or (not page.script(FULL) and
                                                                      not page.script(LOCKED)), 20, what)
            if page.page("state") == "playing":
                page.frames_on(2, "frames after Escape " + what)
            record = page.script("return window.escapes[window.escapes.length - 1] || null;")
            result = (record, page.page("state"), page.page("hint"), page.script(FULL), page.script(LOCKED))
            page.lines.append("check: Escape %s: %s" % (what, result))
            return result

        left_full = escape("in full screen")
        page.press("2", 0.3)
        if not page.frames_on(2, "frames of the free camera"):
            return False, page.lines
        canvas.click()
        locked_free = page.wait_for(lambda: page.script(LOCKED), 20, "the free camera's pointer lock")
        let_go = escape("with the pointer locked")
        ended = escape("with nothing held")
        page.lines.append("check: locked after a click: menu %s, follow camera %s, free camera %s; full screen "
                          "after its button %s" % (locked_in_menu, locked_in_play, locked_free, full_after_button))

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
        if locked_in_menu or locked_in_play:
            page.lines.append("a click on the picture locked the pointer for the follow camera")
            passed = False
        if not full_after_button:
            page.lines.append("the Full screen button did not take its click after a click on the picture")
            passed = False
        if not locked_free:
            page.lines.append("a click on the picture did not lock the pointer for the free camera")
            passed = False
        # (what held, the Escape's outcome, what it must have let go of in the line it shows)
        for what, (record, state, hint, full, locked), named in [("full screen", left_full, "Full screen left"),
                                                                 ("the pointer lock", let_go, "mouse let go")]:
            if state != "playing" or full or locked:
                page.lines.append("Escape in %s did not just let go of it (state %s)" % (what, state))
                passed = False
            if not record or record["hint"] != record["key"] or named not in (hint or ""):
                page.lines.append("Escape in %s did not say so at once: %s, %r" % (what, record, hint))
                passed = False
        record, state = ended[0], ended[1]
        if state != "ended" or not record or record["ended"] is None or record["ended"] > record["key"] + 1:
            page.lines.append("Escape with nothing held did not end the game at once: %s, %s" % (state, record))
            passed = False
        return passed, page.lines


if __name__ == "__main__":
    sys.exit(main_of("input", run, __doc__))
