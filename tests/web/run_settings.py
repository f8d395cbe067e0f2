#!/usr/bin/python3
"""The player's settings last in the browser across a reload, in headless Chromium.

A settings file that turns the help at start off is put into the player's folder the way the game's writes end
(the file, then the page's copy asked for); after a reload the play must begin without the help panel. In play
F2 shows the frame rate: the game must write that into settings.json at once, the browser's storage must come
to hold it, and after another reload the file must still hold both choices. A game that does not read its
settings, does not write them when one changes, or a page that does not keep them, fails here.

Usage: /usr/bin/python3 tests/web/run_settings.py PAGE_DIR SHOT.png [--expect-fail]
SHOT.png is the play picture with the frame rate shown, before the last reload.
"""
import json
import sys

from selenium.webdriver.common.keys import Keys

from browser import MENU_LIMIT_S, READ_PLAYER_FILE, STORED_PLAYER_FILE, WRITE_PLAYER_FILE, Browser, main_of, parsed_json

COPY_LIMIT_S = 120
NO_HELP = json.dumps({"version": 1, "show-help-at-start": False}, indent=2) + "\n"


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        page.script(WRITE_PLAYER_FILE, "settings.json", NO_HELP)
        if not page.wait_for(lambda: page.script("return window.storageCopied;"), COPY_LIMIT_S, "the copy"):
            return False, page.lines

        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        if not page.start_play():
            return False, page.lines
        screen = page.page("screen")
        page.lines.append("check: with the help at start turned off in the file, play begins on the %s screen"
                          % screen)
        if screen != "play":
            return False, page.lines

        page.press(Keys.F2)
        stored = lambda: parsed_json(page.driver.execute_async_script(STORED_PLAYER_FILE, "settings.json")) or {}
        kept = page.wait_for(lambda: stored().get("show-frame-rate") is True, COPY_LIMIT_S,
                             "the frame rate's setting in the browser's storage")
        page.lines.append("check: after F2 the browser's storage holds %r" % {
            key: stored().get(key) for key in ("show-frame-rate", "show-help-at-start")})
        with open(shot, "wb") as out:
            out.write(page.canvas_png())
        if not kept or stored().get("show-help-at-start") is not False:
            return False, page.lines

        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        again = parsed_json(page.script(READ_PLAYER_FILE, "settings.json")) or {}
        page.lines.append("check: after the reload settings.json holds show-frame-rate %r, show-help-at-start %r"
                          % (again.get("show-frame-rate"), again.get("show-help-at-start")))
        return again.get("show-frame-rate") is True and again.get("show-help-at-start") is False \
            and page.settle(), page.lines


if __name__ == "__main__":
    sys.exit(main_of("settings", run, __doc__))
