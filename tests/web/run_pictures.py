#!/usr/bin/python3
"""The browser draws the same pictures as the desktop: each fixed view of the autopilot (FixedView.cpp: both rooms
near and far, the start menu, the help screen, the game-won screen, and the rock room with its 3D picture drawn at
half the size) drawn by the native tonalwayfarer-autopilot under
Xvfb (Mesa's llvmpipe) and by the autopilot's page in headless Chromium (SwiftShader), at one size, then compared.

Usage: /usr/bin/python3 tests/web/run_pictures.py PAGE_DIR SHOT.png [--expect-fail]
PAGE_DIR is BUILD/web; the native side is BUILD/game, whose autopilot and shaders are brought up to date first. The
pairs go to BUILD/web-pictures/ (VIEW.native.png, VIEW.browser.png, VIEW.diff.png); SHOT.png is all pairs side by
side, native left. --expect-fail turns the verdict round, for proving the comparison can fail.

The metric. Two software rasterizers round differently: an edge may land one pixel over, a shade may be a step or two
off, a texture may be filtered a little differently. What must not differ is the picture: where things are, what
colour they have. So, for each view:
  strays  the share of pixels whose colour differs by more than STRAY_STEP (in the channel that differs most) from
          every native pixel in its 3x3 neighbourhood: an edge moved by one pixel or a rounding step is no stray, a
          moved camera, another room, a missing object or a changed shader makes many.
  mean    the mean absolute difference of all channels, in 1/255: catches a change spread thinly over the whole
          picture (a slightly darker light) that no single pixel would show as a stray.
A view passes when both stay under their limits. Each browser picture must also be a picture (not one flat colour)
and must fail against the native picture of the next view in the table, so that a comparison that cannot tell
pictures apart fails too.
"""
import base64
import os
import shlex
import subprocess
import sys
import time

from browser import Browser

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../e2e"))
from picture_compare import rgb  # noqa: E402  (the raw RGB reader the desktop's picture check uses)

VIEWS = ["menu", "rock", "rock-far", "classic", "classic-far", "rock-half", "help", "won"]
# Entries that are a view drawn another way: the view's name and the autopilot's further arguments. The rock room
# with its 3D picture drawn at half the size and scaled up (the overlay at the full size) stands between other
# rooms' views, which it must not be mistaken for.
VARIANTS = {"rock-half": ("rock", ["--render-scale", "50"])}


def view_arguments(entry):
    """The autopilot's arguments that draw an entry of VIEWS, after --view."""
    view, more = VARIANTS.get(entry, (entry, []))
    return [view] + more
WIDTH, HEIGHT = 480, 300
STRAY_STEP = 24       # of 255
MAX_STRAYS = 0.005    # of the pixels
MAX_MEAN = 2.0        # of 255
MIN_COLOURS = 16
# Loading the page's data and the rooms under SwiftShader on a busy machine is slow; one view draws two frames.
VIEW_LIMIT_S = 180
NATIVE_LIMIT_S = 180

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))


def stray_share(native, browser, width, height):
    """The share of browser pixels with no native pixel within STRAY_STEP in their 3x3 neighbourhood."""
    strays = 0
    for y in range(height):
        for x in range(width):
            p = 3 * (y * width + x)
            b = browser[p:p + 3]
            if max(abs(b[c] - native[p + c]) for c in range(3)) <= STRAY_STEP:
                continue
            near = False
            for ny in range(max(0, y - 1), min(height, y + 2)):
                for nx in range(max(0, x - 1), min(width, x + 2)):
                    q = 3 * (ny * width + nx)
                    if max(abs(b[c] - native[q + c]) for c in range(3)) <= STRAY_STEP:
                        near = True
                        break
                if near:
                    break
            strays += not near
    return strays / (width * height)


def mean_difference(native, browser):
    return sum(abs(a - b) for a, b in zip(native, browser)) / len(native)


def colours(pixels):
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3 * 7)})


def figures(native_png, browser_png):
    """(strays, mean) of a pair, or None when the sizes differ."""
    native, w, h = rgb(native_png)
    browser, bw, bh = rgb(browser_png)
    if (w, h) != (bw, bh):
        return None
    return stray_share(native, browser, w, h), mean_difference(native, browser)


def near_equal(result):
    return result is not None and result[0] <= MAX_STRAYS and result[1] <= MAX_MEAN


def draw_native(build, folder, lines):
    """Every view from the desktop's autopilot, brought up to date first; False when one is missing."""
    game = os.path.join(build, "game")
    made = subprocess.run(["cmake", "--build", build, "-j2", "--target", "tonalwayfarer-autopilot", "shaders"],
                          capture_output=True, text=True)
    if made.returncode != 0:
        lines.append("the native autopilot did not build:\n" + made.stdout[-2000:] + made.stderr[-2000:])
        return False
    # One Xvfb for all the views.
    script = "; ".join("./tonalwayfarer-autopilot --size %d %d --view %s --shot %s" %
                       (WIDTH, HEIGHT, " ".join(view_arguments(view)),
                        shlex.quote(os.path.join(folder, view + ".native.png")))
                       for view in VIEWS)
    run = subprocess.run([os.path.join(ROOT, "scripts/xvfb-exec.sh"), "sh", "-c", script], cwd=game,
                         env={**os.environ, "SDL_AUDIODRIVER": "dummy"}, capture_output=True, text=True,
                         timeout=NATIVE_LIMIT_S)
    lines.extend("native: " + line for line in run.stdout.splitlines() if line.startswith("view "))
    return all(os.path.isfile(os.path.join(folder, view + ".native.png")) for view in VIEWS)


def draw_browser(page_dir, folder, lines):
    """Every view from the autopilot's page; False when one is missing."""
    with Browser(page_dir) as page:
        for view in VIEWS:
            shot = view + ".png"
            first = len(page.lines)
            page.open("autopilot.html?--view&%s&--shot&%s&--size&%d&%d" % ("&".join(view_arguments(view)), shot,
                                                                              WIDTH, HEIGHT))
            if not page.wait_for(lambda: any("the game has ended" in line for line in page.lines[first:]),
                                 VIEW_LIMIT_S, "view %s" % view):
                lines.extend(page.lines)
                return False
            written = "view %s written to %s" % (view_arguments(view)[0], shot)
            if not any(written in line for line in page.lines[first:]):
                lines.extend(page.lines + ["the page did not write the view %s" % view])
                return False
            data = page.script("return btoa(Array.from(Module.FS.readFile(arguments[0]), "
                               "function (b) { return String.fromCharCode(b); }).join(''));", shot)
            with open(os.path.join(folder, view + ".browser.png"), "wb") as out:
                out.write(base64.b64decode(data))
        lines.extend("browser: " + line.split('"')[1] for line in page.lines if '"view ' in line)
    return True


def compare(folder, shot, lines):
    failures = []
    for i, view in enumerate(VIEWS):
        native = os.path.join(folder, view + ".native.png")
        browser = os.path.join(folder, view + ".browser.png")
        subprocess.run(["compare", native, browser, os.path.join(folder, view + ".diff.png")], capture_output=True)
        result = figures(native, browser)
        if result is None:
            failures.append("%s: the two pictures differ in size" % view)
            continue
        strays, mean = result
        flat = colours(rgb(browser)[0]) < MIN_COLOURS
        other = VIEWS[(i + 1) % len(VIEWS)]
        other_result = figures(os.path.join(folder, other + ".native.png"), browser)
        lines.append("view %-12s strays %6.3f%% (limit %.1f%%)  mean %5.2f/255 (limit %.1f)   "
                     "against %s: strays %6.2f%% mean %5.2f"
                     % (view, 100 * strays, 100 * MAX_STRAYS, mean, MAX_MEAN, other,
                        100 * other_result[0] if other_result else 100, other_result[1] if other_result else 255))
        if not near_equal(result):
            failures.append("%s: the browser's picture is not the desktop's" % view)
        if flat:
            failures.append("%s: the browser's picture is one flat colour" % view)
        if near_equal(other_result):
            failures.append("%s: the comparison cannot tell it from %s" % (view, other))
    montage = ["convert"]
    for view in VIEWS:
        montage += ["(", os.path.join(folder, view + ".native.png"), os.path.join(folder, view + ".browser.png"),
                    "+append", ")"]
    subprocess.run(montage + ["-append", shot], capture_output=True)
    lines.extend("FAILED: " + f for f in failures)
    return not failures


def main():
    args = sys.argv[1:]
    expect_fail = "--expect-fail" in args
    args = [a for a in args if a != "--expect-fail"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    page_dir, shot = args
    build = os.path.dirname(os.path.abspath(page_dir))
    folder = os.path.join(build, "web-pictures")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".png"):
            os.remove(os.path.join(folder, name))
    lines = []
    start = time.monotonic()
    passed = (draw_native(build, folder, lines) and draw_browser(page_dir, folder, lines)
              and compare(folder, shot, lines))
    lines.append("pictures in %s (%.0f s)" % (folder, time.monotonic() - start))
    for line in lines:
        print(line)
    if passed == expect_fail:
        print("web pictures: %s" % ("passed but a failure was expected" if expect_fail else "FAILED"))
        return 1
    print("web pictures: %s" % ("failed as expected" if expect_fail else "passed"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
