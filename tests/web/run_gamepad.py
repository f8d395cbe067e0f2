#!/usr/bin/python3
"""A gamepad in the browser: the page reads it through the Gamepad API with the desktop's standard layout.

Usage: /usr/bin/python3 tests/web/run_gamepad.py PAGE_DIR SHOT.png [--expect-fail]
Headless Chromium has no gamepad, so the page gets a fake one: navigator.getGamepads is replaced by a function
returning one standard-mapping pad whose buttons and axes the test sets. No 'gamepadconnected' event is sent:
the game polls navigator.getGamepads every frame (Emscripten 3.1.6's emscripten_sample_gamepad_data), so a pad
is seen without one. The run passes when the menu stays while the pad rests, Start (button 9) starts the play,
Back (button 8) hides the help panel the play starts with, and the left stick pushed forward (axis 1 at -1)
drives the vehicle: the followed view changes far more than while the pad rests. SHOT.png is the picture after
the drive.
"""
import sys
import time

from browser import MENU_LIMIT_S, Browser, fraction_changed, picture_stats, main_of

SETTLE_FRAMES = 8
# Play with the stick forward: at least these seconds and at least these frames. The world keeps real time down
# to 15 frames a second and takes at most four steps a frame below it, so the two together give it at least 128
# steps of driving however fast or slow the page draws (the software renderer draws about 4 a second, fewer on
# a busy machine).
DRIVE_S = 8
DRIVE_FRAMES = 32

FAKE_PAD = """
var buttons = [];
for (var i = 0; i < 17; ++i) buttons.push({pressed: false, touched: false, value: 0});
window.fakePad = {id: 'Fake standard pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                  axes: [0, 0, 0, 0], buttons: buttons};
navigator.getGamepads = function () { return [window.fakePad, null, null, null]; };
window.holdButton = function (button, held) {
  window.fakePad.buttons[button] = {pressed: held, touched: held, value: held ? 1 : 0};
  window.fakePad.timestamp += 1;
};
window.setAxis = function (axis, value) {
  window.fakePad.axes[axis] = value;
  window.fakePad.timestamp += 1;
};
"""
START, BACK = 9, 8
LEFT_Y = 1


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines

        def picture():
            return picture_stats(page.canvas_png())[1]

        def tap(button, what):
            page.script("window.holdButton(%d, true);" % button)
            ok = page.frames_on(3, what + " held")
            page.script("window.holdButton(%d, false);" % button)
            return ok and page.frames_on(SETTLE_FRAMES, what + " released")

        page.script(FAKE_PAD)
        menu = picture()
        if not page.frames_on(SETTLE_FRAMES, "frames with the pad resting"):
            return False, page.lines
        resting = fraction_changed(menu, picture())
        if not tap(START, "Start"):
            return False, page.lines
        started = picture()
        play = fraction_changed(menu, started)
        page.lines.append("check: %.0f%% of the menu changed while the pad rested, %.0f%% after Start"
                          % (100 * resting, 100 * play))

        if not page.frames_on(20, "frames of play"):
            return False, page.lines
        with_help = picture()
        if not tap(BACK, "Back"):
            return False, page.lines
        before = picture()
        help_hidden = fraction_changed(with_help, before)
        page.lines.append("check: %.0f%% of the picture changed at Back" % (100 * help_hidden))

        time.sleep(DRIVE_S / 2)
        if not page.frames_on(DRIVE_FRAMES // 2, "frames with the stick resting"):
            return False, page.lines
        idle = fraction_changed(before, picture())
        page.script("window.setAxis(%d, -1.0);" % LEFT_Y)
        time.sleep(DRIVE_S)
        if not page.frames_on(DRIVE_FRAMES, "frames with the stick forward"):
            return False, page.lines
        page.script("window.setAxis(%d, 0.0);" % LEFT_Y)
        if not page.frames_on(SETTLE_FRAMES, "frames after the drive"):
            return False, page.lines
        png = page.canvas_png()
        with open(shot, "wb") as out:
            out.write(png)
        driven = fraction_changed(before, picture_stats(png)[1])
        page.lines.append("check: %.0f%% of the view changed with the pad resting, %.0f%% with the stick forward"
                          % (100 * idle, 100 * driven))
        if not page.settle():
            return False, page.lines

        passed = True
        if resting > 0.02 or play < 0.2:
            page.lines.append("Start on the pad did not start the play (or the menu did not wait for it)")
            passed = False
        if help_hidden < 0.2:
            page.lines.append("Back on the pad did not hide the help panel")
            passed = False
        if driven < 0.2 or driven < 3 * idle:
            page.lines.append("the left stick did not drive the vehicle")
            passed = False
        return passed, page.lines


if __name__ == "__main__":
    sys.exit(main_of("gamepad", run, __doc__))
