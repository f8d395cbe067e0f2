#!/usr/bin/python3
"""Plays the browser build in headless Chromium: the start menu, Enter, some frames of play, a screenshot.

Usage: /usr/bin/python3 tests/web/run_game.py PAGE_DIR SHOT.png [--expect-fail]
PAGE_DIR is what `make web` wrote (BUILD_DIR/web). The run passes when the game reports its start menu (the web
main loop prints one line and counts its iterations in Module.iterations), leaves the menu on Enter, draws play
frames whose picture differs from the menu's and is not one flat colour, and nothing on the console is an
uncaught error or an abort. Each wait is bounded. SHOT.png is the play picture, written whatever the verdict once
the game got that far. --expect-fail turns the verdict round, for proving the checks can fail.
"""
import sys

from browser import Browser, Keys, fraction_changed, picture_stats

# Downloading the data, compiling the wasm and loading every room under SwiftShader on a busy machine is slow.
MENU_LIMIT_S = 180
PLAY_LIMIT_S = 120
# Frames of play before the picture is taken: enough for the world to have stepped and the shadow pass to run.
PLAY_FRAMES = 30


def play(page_dir, shot):
    """Returns (passed, console lines)."""
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for(lambda: page.saw("start menu shown") and page.iterations() >= 3, MENU_LIMIT_S,
                             "start menu"):
            return False, page.lines
        menu_colours, menu_pixels = picture_stats(page.canvas_png())
        page.lines.append("check: start menu reached, %d colours" % menu_colours)

        page.driver.find_element("id", "canvas").click()
        page.press(Keys.ENTER, 0.5)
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
        if not page.settle():
            return False, page.lines
        # A flat picture means nothing was drawn; an unchanged one, that Enter did not start the play.
        if colours < 16 or changed < 0.2:
            page.lines.append("the play picture is flat or still the menu's")
            return False, page.lines
        return True, page.lines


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
