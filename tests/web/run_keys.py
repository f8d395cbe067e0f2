#!/usr/bin/python3
"""The keys the page keeps from the browser follow the game's bindings, in headless Chromium.

On a fresh page the game's default keys are kept (their keydown's default prevented) and a key it does not read
is left to the browser. Then a settings file that moves the jump to J and the help to H is put into the player's
folder the way the game's writes end, and the page is reloaded: once the menu shows, J and H must be kept, while
Space and F1, which no longer mean anything to the game, must be the browser's again; the options screen's own
keys (the arrows, Backspace, O) are kept whatever is bound. Then the jump is moved on to K through the options
screen: K must be kept from then on and J be the browser's again. A page that keeps a fixed list, or a game that
tells the page its bindings only once, or not at all, fails here.

Usage: /usr/bin/python3 tests/web/run_keys.py PAGE_DIR SHOT.png [--expect-fail]
SHOT.png is the menu with the rebound keys in play.
"""
import json
import sys

from selenium.webdriver.common.keys import Keys

from browser import MENU_LIMIT_S, WRITE_PLAYER_FILE, Browser, main_of

COPY_LIMIT_S = 120
REBOUND = json.dumps({"version": 1, "bindings": {"jump": {"keys": [74]}, "help": {"keys": [72]}}}, indent=2) + "\n"

# Whether the page keeps a key: a keydown of that code, sent to the canvas, comes back with its default prevented.
# The event carries no key code of the old kind, which is all the game's window library reads, so the game itself
# never sees these presses.
KEPT = """
var event = new KeyboardEvent('keydown', {code: arguments[0], bubbles: true, cancelable: true});
document.getElementById('canvas').dispatchEvent(event);
return event.defaultPrevented;
"""


def kept_keys(page, codes):
    return {code: page.script(KEPT, code) for code in codes}


def check(page, what, codes, expected):
    got = kept_keys(page, codes)
    page.lines.append("check: %s: kept %s" % (what, sorted(code for code, kept in got.items() if kept)))
    wrong = [code for code in codes if got[code] != expected]
    if wrong:
        page.lines.append("check: %s: %s %s" % (what, "not kept" if expected else "kept", wrong))
    return not wrong


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        good = check(page, "the default keys", ["Space", "F1", "KeyW", "Digit2", "F7", "Enter"], True)
        good = check(page, "keys the game does not read", ["KeyJ", "KeyH", "F10"], False) and good
        page.script(WRITE_PLAYER_FILE, "settings.json", REBOUND)
        if not page.wait_for(lambda: page.script("return window.storageCopied;"), COPY_LIMIT_S, "the copy"):
            return False, page.lines

        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        good = check(page, "the rebound keys", ["KeyJ", "KeyH", "KeyW", "F2", "Enter"], True) and good
        good = check(page, "the keys let go of", ["Space", "F1"], False) and good
        good = check(page, "the options screen's keys", ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
                                                         "Backspace", "KeyO"], True) and good
        page.lines.append("check: the page's record keeps %s" % page.page("keptKeys"))
        with open(shot, "wb") as out:
            out.write(page.canvas_png())

        # The jump moved on to K on the options screen's keys page, then back to the menu.
        page.driver.find_element("id", "canvas").click()
        for key in ["o"] + [Keys.DOWN] * 9 + [Keys.ENTER] + [Keys.DOWN] * 4 + [Keys.ENTER, "k", Keys.ESCAPE,
                                                                                Keys.ESCAPE]:
            page.press_fresh(key)
        page.lines.append("check: back on the %s screen" % page.page("screen"))
        good = page.page("screen") == "menu" and good
        good = check(page, "the key bound on the options screen", ["KeyK"], True) and good
        good = check(page, "the key it let go of", ["KeyJ"], False) and good
        return good and page.settle(), page.lines


if __name__ == "__main__":
    sys.exit(main_of("keys", run, __doc__))
