#!/usr/bin/python3
"""The canvas follows the page's window, and the game follows the canvas, in headless Chromium.

At each window (CSS size and device pixel ratio, set through the browser's device emulation) the canvas's drawing
buffer must be the CSS size times the ratio, scaled down to at most 1920 x 1080 keeping the aspect; the game's
viewport must cover the whole buffer; and the start menu must fill the window (the card's own edge colours,
stretched, where the window is wider or taller than the card: no grey clear colour shows) while its card, kept
at its own proportions (3:2) in the middle of any window, is not stretched: its title has the same proportions at
every window. Then, in play, the item cards must sit in the picture's top left corner at the wide and at the tall
window, not in a middle part.

Usage: /usr/bin/python3 tests/web/run_canvas.py PAGE_DIR SHOT.png [--expect-fail]
SHOT.png is the play picture at the wide window; SHOT-tall.png beside it the one at the tall window.
--expect-fail turns the verdict round.
"""
import subprocess
import sys

from browser import MENU_LIMIT_S, Browser, Keys, main_of
from selenium.common.exceptions import WebDriverException

FRAME_LIMIT_S = 60
MAX_DRAWN = (1920, 1080)
# (CSS width, CSS height, device pixel ratio): wide, tall, and one whose device pixels pass the cap.
WINDOWS = [(1600, 700, 1.0), (800, 1000, 1.0), (1600, 700, 2.0)]
# The grey the menu pass clears to, which must not show anywhere once the menu is drawn.
MENU_CLEAR = (120, 120, 120)
# The title's proportions may differ this much between windows (rounding of its edge pixels).
TITLE_ASPECT_TOLERANCE = 0.03
# The overlay is laid out in units of 1/14 of the height (1/20 of the width on a taller window); the first item
# card spans 0.5 to 1.9 units from the top left corner and shows white, under the item's grey shape, until its
# item is collected: the white shows down the card's left side, beside the shape.
CARD_SIDE_UNITS = 0.62
CARD_DOWN_UNITS = (0.7, 1.7)


def expected_buffer(width, height, ratio):
    drawn_w, drawn_h = round(width * ratio), round(height * ratio)
    scale = min(1.0, MAX_DRAWN[0] / drawn_w, MAX_DRAWN[1] / drawn_h)
    return int(drawn_w * scale), int(drawn_h * scale)


def canvas_pixels(page):
    """The canvas as shown (the drawing buffer, scaled to the CSS size times the ratio), as (width, height, RGB
    bytes, PNG). Read from the screen: the drawing buffer itself is cleared once shown."""
    data = page.canvas_png()
    size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=data, capture_output=True,
                          check=True).stdout.split()
    pixels = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=data, capture_output=True,
                            check=True).stdout
    return int(size[0]), int(size[1]), pixels, data


def grey_shows(width, height, pixels):
    """The clear colour shows somewhere along the middle row or the middle column."""
    def grey(x, y):
        i = 3 * (y * width + x)
        return all(abs(pixels[i + c] - MENU_CLEAR[c]) <= 6 for c in range(3))
    return any(grey(x, height // 2) for x in range(width)) or any(grey(width // 2, y) for y in range(height))


def title_box(width, height, pixels):
    """The width and height of the title's gold letters, in the upper half of the picture (the gold notes of the
    staff lie in the lower half)."""
    xs, ys = [], []
    for y in range(0, height // 2):
        row = 3 * y * width
        for x in range(width):
            r, g, b = pixels[row + 3 * x], pixels[row + 3 * x + 1], pixels[row + 3 * x + 2]
            if r > 230 and g > 180 and b < 140:
                xs.append(x)
                ys.append(y)
    if not xs:
        return 0, 0
    return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def check_window(page, window):
    css_w, css_h, ratio = window
    page.emulate_window(css_w, css_h, ratio)
    want = expected_buffer(css_w, css_h, ratio)
    follows = ("var c = document.getElementById('canvas'), v = Module.ctx.getParameter(Module.ctx.VIEWPORT);"
               "return [c.width, c.height, v[2], v[3], c.clientWidth, c.clientHeight];")
    start = page.iterations()
    # The game follows at its next iteration; a few more make sure the picture is drawn at the new size.
    if not page.wait_for(lambda: page.iterations() >= start + 5 and page.script(follows)[:4] == [*want, *want],
                         FRAME_LIMIT_S, "the canvas at %s" % (window,)):
        page.lines.append("at %s: canvas, viewport, CSS size %s; wanted %s" % (window, page.script(follows), want))
        return False
    width, height, pixels, _ = canvas_pixels(page)
    box_w, box_h = title_box(width, height, pixels)
    aspect = box_w / box_h if box_h else 0
    grey = grey_shows(width, height, pixels)
    page.lines.append("check: window %s: drawing buffer and viewport %dx%d (wanted); shown %dx%d, the title %dx%d "
                      "(aspect %.3f), %s" % (window, want[0], want[1], width, height, box_w, box_h, aspect,
                                             "grey showing" if grey else "no grey"))
    return not grey and aspect > 0, aspect


def card_in_corner(page, window, shot):
    """In play, the first item card's left side shows white down most of its height, measured from the picture's
    top left corner."""
    css_w, css_h, ratio = window
    page.emulate_window(css_w, css_h, ratio)
    start = page.iterations()
    if not page.wait_for(lambda: page.iterations() >= start + 10, FRAME_LIMIT_S, "play frames at %s" % (window,)):
        return False
    width, height, pixels, png = canvas_pixels(page)
    with open(shot, "wb") as out:
        out.write(png)
    unit = min(width / 20.0, height / 14.0)
    x = int(CARD_SIDE_UNITS * unit)
    column = [tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])
              for y in range(int(CARD_DOWN_UNITS[0] * unit), int(CARD_DOWN_UNITS[1] * unit) + 1)]
    white = [colour for colour in column if all(c > 230 for c in colour)]
    page.lines.append("check: play at %s: %dx%d, %d of %d pixels white down the card's left side at x %d"
                      % (window, width, height, len(white), len(column), x))
    return len(white) >= len(column) * 3 // 4


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        checks = []
        try:
            menus = [check_window(page, window) for window in WINDOWS]
            aspects = [aspect for _, aspect in menus]
            same = max(aspects) - min(aspects) <= TITLE_ASPECT_TOLERANCE * min(aspects)
            page.lines.append("check: the title's proportions %s at the three windows" % (
                "agree" if same else "differ (the card stretched)"))
            checks = [filled for filled, _ in menus] + [same]
            page.driver.find_element("id", "canvas").click()
            page.press(Keys.ENTER, 0.5)
            checks.append(card_in_corner(page, WINDOWS[0], shot))
            checks.append(card_in_corner(page, WINDOWS[1], shot.replace(".png", "-tall.png")))
        except WebDriverException as error:
            # A page too slow to photograph (a drawing buffer past the cap, on a software renderer) fails here.
            checks.append(False)
            page.lines.append("the browser failed: %s" % error.msg)
        page.lines.append("checks: %s" % checks)
        return all(checks) and page.settle(), page.lines


if __name__ == "__main__":
    sys.exit(main_of("canvas", run, __doc__))
