#!/usr/bin/python3
"""Every option changed on the options screen lasts in the browser across a reload, in headless Chromium.

A click on the menu's options line opens the screen; keys then change every line of its first page (the
volumes, the look sensitivity and invert look, the render scale, the camera, the help at start, the frame rate,
the ghost) and, on the keys page, give Jump the W key, which drives forward, confirming the swap. Back twice
returns to the menu. The browser's storage must come to hold every value; after a reload the game's
settings.json must still hold them, and play must begin without the help, as the file now says. A screen that
a click cannot open, changes that are not written while the menu shows, or a page that does not keep them,
fail here.

Usage: /usr/bin/python3 tests/web/run_options.py PAGE_DIR SHOT.png [--expect-fail]
SHOT.png is the options screen's keys page after the swap.
"""
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import MENU_LIMIT_S, READ_PLAYER_FILE, STORED_PLAYER_FILE, Browser, main_of, parsed_json

COPY_LIMIT_S = 120
PLAY_LIMIT_S = 60
# The menu's options line lies in the bottom tenth of the picture (src/ui/StartMenu.h).
OPTIONS_LINE_DOWN = 0.95

EXPECTED = {
    "music-volume": 70,
    "effects-volume": 90,
    "look-sensitivity": 1.25,
    "invert-look": True,
    "render-scale": 100,
    "camera": "behind",
    "show-help-at-start": False,
    "show-frame-rate": True,
    "show-ghost": False,
}
W, SPACE = 87, 32


def all_kept(settings):
    """The first wrong value as (key, found), or None when every chosen value is there."""
    if not settings:
        return ("settings.json", None)
    for key, value in EXPECTED.items():
        if settings.get(key) != value:
            return (key, settings.get(key))
    bindings = settings.get("bindings", {})
    jump = bindings.get("jump", {}).get("keys")
    forward = bindings.get("drive-forward", {}).get("keys")
    if jump != [W] or forward != [SPACE]:
        return ("bindings", {"jump": jump, "drive-forward": forward})
    return None


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        canvas = page.driver.find_element("id", "canvas")
        box = canvas.size
        ActionChains(page.driver).move_to_element_with_offset(
            canvas, 0, int((OPTIONS_LINE_DOWN - 0.5) * box["height"])).click().perform()
        opened = page.wait_for(lambda: page.page("screen") == "options", PLAY_LIMIT_S, "the options screen")
        page.lines.append("check: a click on the menu's options line opens the options screen: %s" % opened)
        if not opened:
            return False, page.lines

        presses = [Keys.LEFT] * 3 + [Keys.DOWN, Keys.LEFT]            # music 70, effects 90
        presses += [Keys.DOWN, Keys.RIGHT, Keys.DOWN, Keys.RIGHT]     # sensitivity 1.25, invert look
        presses += [Keys.DOWN, Keys.RIGHT, Keys.DOWN, Keys.RIGHT]     # render scale 100, camera behind
        presses += [Keys.DOWN, Keys.ENTER, Keys.DOWN, Keys.RIGHT]     # no help at start, frame rate
        presses += [Keys.DOWN, Keys.RIGHT, Keys.DOWN, Keys.ENTER]     # no ghost, the keys page
        presses += [Keys.DOWN] * 4 + [Keys.ENTER, "w", Keys.ENTER]   # Jump takes W, swapped
        for key in presses:
            page.press_fresh(key)
        with open(shot, "wb") as out:
            out.write(page.canvas_png())
        page.press_fresh(Keys.ESCAPE)
        page.press_fresh(Keys.ESCAPE)

        stored = lambda: parsed_json(page.driver.execute_async_script(STORED_PLAYER_FILE, "settings.json"))
        kept = page.wait_for(lambda: all_kept(stored()) is None, COPY_LIMIT_S, "every option in the storage")
        page.lines.append("check: the browser's storage, first wrong value: %r" % (all_kept(stored()),))
        page.lines.append("check: back on the %s screen" % page.page("screen"))
        if not kept or page.page("screen") != "menu":
            return False, page.lines

        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        wrong = all_kept(parsed_json(page.script(READ_PLAYER_FILE, "settings.json")))
        page.lines.append("check: after the reload settings.json, first wrong value: %r" % (wrong,))
        if wrong is not None:
            return False, page.lines
        if not page.start_play():
            return False, page.lines
        screen = page.page("screen")
        page.lines.append("check: play begins on the %s screen" % screen)
        return screen == "play" and page.settle(), page.lines


if __name__ == "__main__":
    sys.exit(main_of("options", run, __doc__))
