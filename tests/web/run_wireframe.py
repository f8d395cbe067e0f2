#!/usr/bin/python3
"""F3 in the browser: the picture turns into the wireframe view and back, as on the desktop.

Usage: /usr/bin/python3 tests/web/run_wireframe.py PAGE_DIR SHOT.png [--expect-fail]
WebGL 2 has no polygon mode, so the browser draws the edges itself (src/platform/web/Wireframe.cpp). The run
passes when, in play, F3 turns a filled picture into one that is mostly the dark clear colour crossed by lines
(the sky sphere's and every object's edges), and F3 again gives back a filled picture close to the first one.
SHOT.png is the wireframe picture; SHOT-filled.png and SHOT-restored.png are written beside it.
"""
import collections
import sys

from browser import MENU_LIMIT_S, Browser, Keys, fraction_changed, picture_stats, main_of

# Frames after a key before the picture is taken: the toggle acts when the key is released, a frame later.
SETTLE_FRAMES = 8
# The clear colour (0, 0.12, 0.3) as the canvas shows it.
CLEAR_RGB = (0, 31, 77)


def background_share(pixels):
    """The share of sampled pixels within a few steps of the clear colour."""
    step = 3 * 7
    near = sum(1 for i in range(0, len(pixels), step)
               if abs(pixels[i] - CLEAR_RGB[0]) + abs(pixels[i + 1] - CLEAR_RGB[1]) + abs(pixels[i + 2] - CLEAR_RGB[2]) < 12)
    return near / (len(pixels) // step)


def line_colours(pixels):
    """The number of distinct colours that are not the clear colour, among the sampled pixels."""
    step = 3 * 7
    colours = collections.Counter(pixels[i:i + 3] for i in range(0, len(pixels), step))
    return sum(1 for c in colours if abs(c[0] - CLEAR_RGB[0]) + abs(c[1] - CLEAR_RGB[1]) + abs(c[2] - CLEAR_RGB[2]) >= 12)


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        page.driver.find_element("id", "canvas").click()
        page.press(Keys.ENTER, 0.5)

        def picture(name):
            png = page.canvas_png()
            with open(name, "wb") as out:
                out.write(png)
            return picture_stats(png)[1]

        # F1 first: the help panel, shown at the start, would hide most of the scene.
        if not page.frames_on(20, "frames of play"):
            return False, page.lines
        page.press(Keys.F1, 0.3)
        if not page.frames_on(SETTLE_FRAMES, "frames after F1"):
            return False, page.lines
        filled = picture(shot.replace(".png", "-filled.png"))
        page.press(Keys.F3, 0.3)
        if not page.frames_on(SETTLE_FRAMES, "frames after F3"):
            return False, page.lines
        wire = picture(shot)
        page.press(Keys.F3, 0.3)
        if not page.frames_on(SETTLE_FRAMES, "frames after F3 again"):
            return False, page.lines
        restored = picture(shot.replace(".png", "-restored.png"))
        if not page.settle():
            return False, page.lines

        shares = [background_share(p) for p in (filled, wire, restored)]
        page.lines.append("check: clear colour on %.0f%% of the filled picture, %.0f%% of the wireframe one, %.0f%% "
                          "after F3 again" % tuple(100 * s for s in shares))
        lines = line_colours(wire)
        page.lines.append("check: %d colours of lines in the wireframe picture" % lines)
        back = fraction_changed(filled, restored)
        page.lines.append("check: %.0f%% of the picture differs between before and after the wireframe view"
                          % (100 * back))
        passed = True
        if not (shares[0] < 0.1 and shares[2] < 0.1):
            page.lines.append("the filled pictures show the clear colour: nothing covers it")
            passed = False
        if not (shares[1] > 0.6 and lines >= 20):
            page.lines.append("F3 did not turn the picture into lines over the clear colour")
            passed = False
        if back > 0.2:
            page.lines.append("F3 again did not restore the filled picture")
            passed = False
        return passed, page.lines


if __name__ == "__main__":
    sys.exit(main_of("wireframe", run, __doc__))
