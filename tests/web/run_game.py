#!/usr/bin/python3
"""Plays the browser build in headless Chromium: the start menu, Enter, some frames of play, the game's keys,
Escape, and the page's word that the game has ended.

Usage: /usr/bin/python3 tests/web/run_game.py PAGE_DIR SHOT.png [--expect-fail]
PAGE_DIR is what `make web` wrote (BUILD_DIR/web). The run passes when
- the page reaches the start menu (src/platform/web/page/page.js records its state; the web main loop counts its
  iterations in Module.iterations), Enter leaves the menu, and the play frames differ from the menu's picture
  and are not one flat colour;
- F1 hides the help panel and shows it again: the picture changes much, and comes back close to what it was;
- F5, F3 and Space are the game's: a keydown listener the test adds last, on the window, finds each one's
  default prevented, and the page has neither reloaded (a marker set on the window survives) nor scrolled;
- Escape with the pointer locked leaves the game running (that Escape is the browser's); once unlocked,
  Escape ends the game and the page then says so, with a control to play again that reloads the page;
- nothing on the console is an uncaught error or an abort.
Each wait is bounded. SHOT.png is the play picture, written whatever the verdict once the game got that far.
--expect-fail turns the verdict round, for proving the checks can fail.
"""
import sys

from browser import MENU_LIMIT_S, Browser, Keys, fraction_changed, picture_stats, main_of

# Downloading the data, compiling the wasm and loading every room under SwiftShader on a busy machine is slow.
# Frames of play before the picture is taken: enough for the world to have stepped and the shadow pass to run.
PLAY_FRAMES = 30
# The help panel covers most of the picture; only the animated cinema screen and the sparkles move behind it.
HELP_CHANGES_AT_LEAST = 0.3
HELP_RETURNS_WITHIN = 0.15
THE_GAMES_KEYS = [("F5", Keys.F5), ("F3", Keys.F3), ("Space", Keys.SPACE)]


def play(page, shot):
    """Menu, Enter and some play; True when the play picture is a real one."""
    if not page.wait_for_menu(MENU_LIMIT_S):
        return False
    # Opened without ?test, as a player opens it: the test seam must not be there to read or to hold the world.
    if page.script("return !!Module.tonalTest || 'test' in tonalwayfarerPage;"):
        page.lines.append("FAILED: a player's page has the test seam")
        return False
    menu_colours, menu_pixels = picture_stats(page.canvas_png())
    page.lines.append("check: start menu reached, %d colours; page timings %s" % (menu_colours, page.page("timings")))

    page.driver.find_element("id", "canvas").click()
    page.press(Keys.ENTER, 0.5)
    start = page.iterations()
    # A game that ended (on an error, or taking the key for Escape) stops counting and fails here.
    if not page.frames_on(PLAY_FRAMES, "frames of play"):
        return False
    png = page.canvas_png()
    with open(shot, "wb") as out:
        out.write(png)
    colours, pixels = picture_stats(png)
    changed = fraction_changed(menu_pixels, pixels)
    page.lines.append("check: %d iterations after Enter, %d colours, %.0f%% of the picture changed from the menu"
                      % (page.iterations() - start, colours, 100 * changed))
    # A flat picture means nothing was drawn; an unchanged one, that Enter did not start the play.
    if colours < 16 or changed < 0.2:
        page.lines.append("the play picture is flat or still the menu's")
        return False
    return page.settle()


def toggle_help(page):
    """F1 twice: the help panel goes and comes back."""
    _, shown = picture_stats(page.canvas_png())
    page.press(Keys.F1)
    if not page.frames_on(5, "frames after F1"):
        return False
    _, hidden = picture_stats(page.canvas_png())
    page.press(Keys.F1)
    if not page.frames_on(5, "frames after the second F1"):
        return False
    _, back = picture_stats(page.canvas_png())
    went, returned = fraction_changed(shown, hidden), fraction_changed(shown, back)
    page.lines.append("check: F1 changed %.0f%% of the picture, the second F1 left %.0f%% changed"
                      % (100 * went, 100 * returned))
    return went >= HELP_CHANGES_AT_LEAST and returned <= HELP_RETURNS_WITHIN


def keys_stay_the_games(page):
    """F5, F3 and Space reach the game with their browser actions prevented; no reload, no scroll."""
    page.script("window.keysSeen = []; window.notReloaded = true;"
                "window.addEventListener('keydown', function (e) { keysSeen.push([e.code, e.defaultPrevented]); });")
    for _, key in THE_GAMES_KEYS:
        page.press(key, 0.2)
    if not page.frames_on(5, "frames after the keys"):
        return False
    seen = dict(page.script("return window.keysSeen || [];") or [])
    marker = page.script("return window.notReloaded === true;")
    scrolled = page.script("return [window.scrollX, window.scrollY];")
    page.lines.append("check: keydown defaultPrevented %s, marker kept %s, scrolled %s" % (seen, marker, scrolled))
    return all(seen.get(code) is True for code, _ in THE_GAMES_KEYS) and marker and scrolled == [0, 0]


def escape_ends(page):
    """Escape ends the game, except while it is the browser's (the pointer locked by the click on the canvas);
    the page then says so and offers to play again, which reloads it."""
    locked = page.script("return document.pointerLockElement === document.getElementById('canvas');")
    if locked:
        page.press(Keys.ESCAPE)
        if not page.frames_on(10, "frames after Escape with the pointer locked"):
            return False
        page.lines.append("check: Escape with the pointer locked leaves the page %s" % page.page("state"))
        if page.page("state") != "playing":
            return False
        # What the browser itself does at that Escape, which a synthetic key does not reach.
        page.script("document.exitPointerLock();")
        page.wait_for(lambda: page.script("return !document.pointerLockElement;"), 10, "the pointer unlocked")
    page.press(Keys.ESCAPE)
    if not page.wait_for(lambda: page.page("state") == "ended", 30, "the page's end"):
        return False
    said = page.script("return document.getElementById('status').textContent;")
    button = page.driver.find_element("id", "again")
    page.lines.append("check: the page says %r and offers %r (shown: %s)" % (said, button.text, button.is_displayed()))
    if "ended" not in said or not button.is_displayed() or "again" not in button.text.lower():
        return False
    page.script("window.beforeAgain = true;")
    button.click()
    # A reloaded page has lost the marker and downloads the game again.
    return page.wait_for(lambda: page.script("return window.beforeAgain !== true && !!window.tonalwayfarerPage;"),
                         30, "the page reloaded by its play-again control")


def run(page_dir, shot):
    """Returns (passed, console lines)."""
    with Browser(page_dir) as page:
        page.open()
        passed = (play(page, shot) and toggle_help(page) and keys_stay_the_games(page) and escape_ends(page)
                  and page.settle())
        if page.failed:
            page.lines.append("console failure: %s" % page.failed)
        return passed and not page.failed, page.lines


if __name__ == "__main__":
    sys.exit(main_of("game", run, __doc__))
