#!/usr/bin/python3
"""The game on a phone: touch controls over the page, every screen by tap, and a page that never scrolls or zooms.

Usage: /usr/bin/python3 tests/web/run_touch.py PAGE_DIR SHOT.png [--expect-fail]
Chromium emulates a phone held sideways (844 x 390 CSS pixels, touch and mobile on, at a pixel ratio of 1 so that
the software renderer keeps up) and the touches go through the DevTools protocol. The page is opened with ?test,
whose seam (tonalwayfarerPage.test) tells the vehicle's position and heading, the notes, the nearest good note and
the world's steps: every hold lasts a number of world steps, never seconds. Checked: the first tap starts the game
and its sound, a second closes the help; stick and jump held together both act; a finger slid off jump lets it go;
touchcancel lets everything go; a thumb slid off the stick keeps it at full lean; a lost focus, a hidden page, the
paused and the won screens let every control go; the stick held forward drives (position and picture change); the
pause button pauses and a tap resumes; the page turned upright waits under "Turn your device" and goes on when
turned back; a tap on the full-screen button fills the screen; a tap plays again from the won screen (reached
through the seam); on that new run, held by the seam so that the world steps only when the test asks, the stick
alone steers the vehicle round the bad note by the start to a good note, which it collects; a key press or a mouse
click hides the controls and the next touch brings them back; scrollY stays 0 and the visual viewport's scale 1
throughout, a double tap and a pinch included. A desktop profile without touch shows no control. At a pixel ratio of
3: a line of text is at least 12 CSS pixels high, no control covers the item cards or the run clock, and a browser
without full screen hides the button while the page still fills the screen. SHOT.png is the page in play at a ratio
of 3.
"""
import math
import sys

from browser import MENU_LIMIT_S, Browser, fraction_changed, picture_stats, main_of

PLAY_LIMIT_S = 180
WIDTH, HEIGHT = 844, 390
# Three quarters of a second of the world: enough driving to move the vehicle clearly at any frame rate, and too
# little to leave the course.
DRIVE_STEPS = 45
# The page's controls, by their centres in CSS pixels (packaging/web/index.html).
STICK = (24 + 66, HEIGHT - 24 - 66)
STICK_RADIUS = 66
JUMP = (WIDTH - 28 - 40, HEIGHT - 40 - 40)
PAUSE = (WIDTH - 12 - 26, int(HEIGHT * 0.24) + 26)
PICTURE = (WIDTH // 2, HEIGHT // 3)
# The route to a good note: the vehicle lands, then the test steers it in chunks of a few fixed steps, round the
# bad note beside the start (at -2.4, -2.0), then to the nearest good note, for at most twenty seconds of the world.
LANDING_STEPS = 120
ROUTE_CHUNK = 6
ROUTE_STEPS_LIMIT = 1200
ROUTE_BENDS = [(-1.2, -2.5)]
BEND_REACHED = 0.6
AIMED = math.radians(5)
ROUGHLY_AIMED = math.radians(20)
CRUISE = 2.0  # m/s over the floor

def drive_to_a_note(page, check):
    """Drives the new run's vehicle by the stick alone, on a held world, to the nearest good note of the rock room.
    Gives (True once one is collected, where the route ended). Each turn of the loop leans the stick (a real touch
    on it), sees the page take that touch, lets the world take ROUTE_CHUNK steps and reads where the vehicle went:
    the course is a function of the touches and the steps only, never of how fast the page draws."""
    def seam():
        return page.script("return tonalwayfarerPage.test;")

    # Counted after the page's own listener has taken each move.
    page.script("window.stickMovesTaken = 0;"
                "document.addEventListener('touchmove', function () { ++window.stickMovesTaken; });")
    moves = 0
    leant = [(0, 0)]

    def lean_to(lean):
        """The finger on the stick moved to `lean` (each in -1..1, left and up negative); the lean the page took.
        A finger that stays where it is makes no event."""
        nonlocal moves
        if lean == leant[0]:
            return page.script("return tonalwayfarerPage.touch.stick;")
        leant[0] = lean
        page.touch("touchMove", [(STICK[0] + lean[0] * STICK_RADIUS, STICK[1] + lean[1] * STICK_RADIUS, 1)])
        moves += 1
        page.wait_for(lambda: page.script("return window.stickMovesTaken;") >= moves, PLAY_LIMIT_S, "the move")
        return page.script("return tonalwayfarerPage.touch.stick;")

    def take_steps(count):
        """The report after the world took `count` steps more, or None."""
        start = seam()["worldSteps"]
        page.script("tonalwayfarerPage.test.step(arguments[0]);", count)
        if not page.wait_for(lambda: seam()["worldSteps"] >= start + count, PLAY_LIMIT_S, "%d held steps" % count):
            return None
        return seam()

    before = seam()
    page.touch("touchStart", [(STICK[0], STICK[1], 1)])
    # A held world stands still over frames: nothing steps unasked.
    frames = page.iterations()
    page.wait_for(lambda: page.iterations() >= frames + 3, PLAY_LIMIT_S, "frames of the held world")
    exact = seam()["worldSteps"] == before["worldSteps"]
    now = take_steps(LANDING_STEPS)
    exact = exact and now is not None and now["worldSteps"] == before["worldSteps"] + LANDING_STEPS
    leans_taken = True
    waypoints = list(ROUTE_BENDS)
    last = now["position"] if now else None
    while now and now["notes"] < 1 and now["worldSteps"] < before["worldSteps"] + ROUTE_STEPS_LIMIT:
        at, facing = now["position"], now["forward"]
        if waypoints and math.hypot(waypoints[0][0] - at[0], waypoints[0][1] - at[2]) < BEND_REACHED:
            waypoints.pop(0)
        target = waypoints[0] if waypoints else now["goodNote"]
        # Headings over the floor: at turnAngle 0 the vehicle faces +x, and turning left turns it towards -z.
        off = math.atan2(-(target[1] - at[2]), target[0] - at[0]) - math.atan2(-facing[1], facing[0])
        off = (off + math.pi) % (2 * math.pi) - math.pi
        speed = math.hypot(at[0] - last[0], at[2] - last[2]) * 60 / ROUTE_CHUNK
        last = at
        # A turn changes only the heading, so the vehicle drives only roughly aimed and slowly enough for the
        # drift to stay small.
        side = -1 if off > AIMED else 1 if off < -AIMED else 0
        drive = abs(off) < ROUGHLY_AIMED and speed < CRUISE
        lean = (side * 0.7, -0.7) if drive and side else (0, -1) if drive else (side, 0)
        taken = lean_to(lean)
        leans_taken = leans_taken and all(abs(t - l) < 0.02 for t, l in zip(taken, lean))
        steps = now["worldSteps"]
        now = take_steps(ROUTE_CHUNK)
        exact = exact and now is not None and now["worldSteps"] == steps + ROUTE_CHUNK
    page.touch("touchEnd")
    check(exact, "the held world steps only when asked, exactly the steps asked for")
    check(leans_taken, "the stick leans as far as the finger pushes it, in each direction")
    if not now:
        return False, "no report"
    return now["notes"] >= 1 and now["stage"] == 0, "%d in the rock room after %d steps, at %.2f %.2f" % (
        now["notes"], now["worldSteps"] - before["worldSteps"], now["position"][0], now["position"][2])


def distance(a, b):
    """How far apart two positions are over the floor (x and z; y is up)."""
    return ((a[0] - b[0]) ** 2 + (a[2] - b[2]) ** 2) ** 0.5

def run(page_dir, shot):
    lines = []
    passed = True

    def check(ok, text):
        nonlocal passed
        lines.append(("check: " if ok else "FAILED: ") + text)
        passed = passed and ok

    # A desktop without touch: no control shows.
    with Browser(page_dir, width=1000, height=700) as desk:
        desk.open("index.html?test")
        if not desk.wait_for_menu(MENU_LIMIT_S):
            return False, desk.lines
        check(desk.script("return document.getElementById('touch').hidden;"),
              "a desktop without touch shows no control")

    with Browser(page_dir, phone=(WIDTH, HEIGHT, 1), sound_needs_gesture=True) as page:
        page.open("index.html?test")
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, lines + page.lines

        def seam(field):
            return page.script("return tonalwayfarerPage.test[arguments[0]];", field)

        def screen():
            return page.page("screen")

        def steps_on(count, what):
            start = seam("worldSteps")
            return page.wait_for(lambda: seam("worldSteps") >= start + count, PLAY_LIMIT_S, what)

        def tap(at):
            page.touch("touchStart", [(at[0], at[1], 1)])
            page.touch("touchEnd")

        def untouched():
            return page.script("return [window.scrollY, window.visualViewport ? visualViewport.scale : 1];")

        def held(action):
            return page.script("return !!tonalwayfarerPage.touch.held[arguments[0]];", action)

        check(page.script("return !document.getElementById('touch').hidden;"), "a phone shows the controls")
        # The menu's loading line is drawn centred at the top: the full-screen button keeps out of its middle third.
        button = page.script("var b = document.getElementById('fullscreen').getBoundingClientRect();"
                             "return [b.left, b.right, b.top, b.width];")
        check(button[3] > 0 and (button[1] < WIDTH / 3 or button[0] > 2 * WIDTH / 3 or button[2] > HEIGHT / 5),
              "the menu's full-screen button leaves the loading line's place: %s" % button)
        sound = "return window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : '';"
        silent = page.script(sound)
        tap(PICTURE)
        check(page.wait_for(lambda: screen() in ("help", "play"), PLAY_LIMIT_S, "play"), "a tap starts the game")
        check(silent == "suspended" and page.wait_for(lambda: page.script(sound) == "running", 30, "sound"),
              "the sound, held back until a gesture (%s), starts with the first tap" % silent)
        if screen() == "help":
            tap(PICTURE)
            check(page.wait_for(lambda: screen() == "play", PLAY_LIMIT_S, "the help closed"), "a tap closes the help")
        if not steps_on(120, "the vehicle landing"):
            return False, lines + page.lines
        sizes = page.script("""return Array.from(document.querySelectorAll('#touch [data-action]')).map(function (e) {
            return [e.dataset.action, e.getAttribute('aria-label') || '', e.offsetWidth, e.offsetHeight]; });""")
        check(sorted(s[0] for s in sizes) == ["help", "jump", "pause", "stick", "switch"] and
              all(s[1] and s[2] >= 48 and s[3] >= 48 for s in sizes),
              "five labelled controls, each at least 48 CSS pixels: %s" % sizes)

        # Two fingers on a vehicle resting at the start: the stick turned all the way left, and jump, together.
        start, facing = seam("position"), seam("forward")
        page.touch("touchStart", [(STICK[0], STICK[1], 1)])
        page.touch("touchMove", [(STICK[0] - STICK_RADIUS, STICK[1], 1)])
        page.touch("touchStart", [(STICK[0] - STICK_RADIUS, STICK[1], 1), (JUMP[0], JUMP[1], 2)])
        # Read as fast as the page answers, so that no frame of the jump's flight goes unseen.
        highest = start[1]
        target = seam("worldSteps") + 30
        while True:
            now = page.script("return tonalwayfarerPage.test;")
            highest = max(highest, now["position"][1])
            if now["worldSteps"] >= target:
                break
        jump_held = held("jump")
        # The jump finger slides off its button: it lets go while the stick stays.
        page.touch("touchMove", [(STICK[0] - STICK_RADIUS, STICK[1], 1), (WIDTH // 2, HEIGHT // 2, 2)])
        slid_off = not held("jump")
        stick = page.script("return tonalwayfarerPage.touch.stick;")
        page.touch("touchCancel")
        cancelled = page.script("return tonalwayfarerPage.touch.stick;") == [0, 0]
        turned = math.degrees(math.acos(max(-1.0, min(1.0, sum(a * b for a, b in zip(facing, seam("forward")))))))
        check(jump_held and highest > start[1] + 0.2 and turned > 10,
              "stick and jump together: turned %.0f degrees, rose %.2f" % (turned, highest - start[1]))
        check(slid_off and stick != [0, 0], "a finger slid off jump lets it go, the stick still held")
        check(cancelled, "touchcancel lets every control go")

        # The stick held forward drives, once the jump has landed.
        steps_on(90, "the landing")
        before_png = picture_stats(page.canvas_png())[1]
        start = seam("position")
        page.touch("touchStart", [(STICK[0], STICK[1], 1)])
        page.touch("touchMove", [(STICK[0], STICK[1] - STICK_RADIUS, 1)])
        # The thumb drifts well off the stick's box (above it, and past its left edge): the stick keeps following
        # it at its full lean, so the vehicle does not stop under a drifting thumb.
        page.touch("touchMove", [(STICK[0] - STICK_RADIUS, STICK[1] - 3 * STICK_RADIUS, 1)])
        drifted = page.script("return [tonalwayfarerPage.touch.stick, document.querySelector("
                              "'#touch [data-action=\"stick\"]').getBoundingClientRect().top];")
        page.touch("touchMove", [(STICK[0], STICK[1] - 3 * STICK_RADIUS, 1)])
        leant = page.script("return tonalwayfarerPage.touch.stick;")
        full = math.hypot(*drifted[0])
        check(drifted[1] > STICK[1] - 3 * STICK_RADIUS and abs(full - 1) < 0.01 and drifted[0][0] < -0.1 and
              abs(leant[0]) < 0.01 and abs(leant[1] + 1) < 0.01,
              "a thumb slid off the stick's box keeps it at its full lean, following the thumb: %s then %s"
              % (drifted[0], leant))
        ok = steps_on(DRIVE_STEPS, "driving")
        page.touch("touchEnd")
        # The finger lifted lets the stick go, and a tap on jump is taken once, not held on.
        tap(JUMP)
        page.frames_on(3, "frames after a tap on jump", PLAY_LIMIT_S)
        let_go = page.script("var t = tonalwayfarerPage.touch; return [t.stick, !!t.held.jump, !!t.struck.jump];")
        check(let_go == [[0, 0], False, False], "a lifted finger lets go and a tap is taken once: %s" % let_go)
        if not ok or not page.frames_on(3, "frames after the drive", PLAY_LIMIT_S):
            return False, lines + page.lines
        png = page.canvas_png()
        moved = distance(start, seam("position"))
        changed = fraction_changed(before_png, picture_stats(png)[1])
        check(moved > 0.2 and changed > 0.1,
              "the stick forward moved the vehicle %.2f and changed %.0f%% of the picture" % (moved, 100 * changed))

        # A lost focus, and a hidden page, let every control go. Each event is sent and the controls read in one
        # script, before the game's next frame can take the lost focus as a pause (whose screen lets go as well);
        # then the pause it makes is resumed by a tap.
        nothing_held = ("var t = tonalwayfarerPage.touch; return [t.stick, Object.keys(t.fingers).length, "
                        "Object.keys(t.held).filter(function (a) { return t.held[a]; })];")
        losses = [("a lost focus", "window.dispatchEvent(new Event('blur'));"),
                  ("a hidden page", "['hidden', 'visibilityState'].forEach(function (name, i) {"
                                    "Object.defineProperty(document, name, {configurable: true,"
                                    "get: function () { return i ? 'hidden' : true; }}); });"
                                    "document.dispatchEvent(new Event('visibilitychange'));"
                                    "delete document.hidden; delete document.visibilityState;")]
        for what, lose in losses:
            page.touch("touchStart", [(STICK[0], STICK[1], 1)])
            page.touch("touchMove", [(STICK[0] + STICK_RADIUS, STICK[1], 1)])
            page.touch("touchStart", [(STICK[0] + STICK_RADIUS, STICK[1], 1), (JUMP[0], JUMP[1], 2)])
            holding = page.script(nothing_held)
            after = page.script(lose + nothing_held)
            page.touch("touchEnd")
            check(holding == [[1, 0], 2, ["jump"]] and after == [[0, 0], 0, []],
                  "%s lets every control go: %s, then %s" % (what, holding, after))
            check(page.wait_for(lambda: screen() == "paused", PLAY_LIMIT_S, "the pause of %s" % what),
                  "%s pauses" % what)
            tap(PICTURE)
            page.wait_for(lambda: screen() == "play", PLAY_LIMIT_S, "play after %s" % what)

        # Pause by its button, resume by a tap.
        # Pressed by a second finger while the stick is held: the paused screen lets both go.
        page.touch("touchStart", [(STICK[0], STICK[1], 1)])
        page.touch("touchMove", [(STICK[0], STICK[1] + STICK_RADIUS, 1)])
        page.touch("touchStart", [(STICK[0], STICK[1] + STICK_RADIUS, 1), (PAUSE[0], PAUSE[1], 2)])
        check(page.wait_for(lambda: screen() == "paused", PLAY_LIMIT_S, "the pause"), "the pause button pauses")
        paused_holds = page.script(nothing_held)
        page.touch("touchEnd")
        check(paused_holds == [[0, 0], 0, []], "the paused screen lets the held stick go: %s" % paused_holds)
        frozen = seam("worldSteps")
        page.settle(1.0)
        check(seam("worldSteps") == frozen, "nothing steps while paused")
        tap(PICTURE)
        check(page.wait_for(lambda: screen() == "play", PLAY_LIMIT_S, "play again"), "a tap resumes")

        # Turned upright: the run waits under the turn message, and goes on when turned back.
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": HEIGHT, "height": WIDTH, "deviceScaleFactor": 1, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary", "angle": 0}})
        upright = page.wait_for(lambda: screen() == "paused", PLAY_LIMIT_S, "the upright pause")
        cover = page.script("return !document.getElementById('turn').hidden && "
                            "document.getElementById('turn').textContent;") or ""
        check(upright and "Turn your device" in cover, "upright, the game waits under \"Turn your device\"")
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        check(page.wait_for(lambda: screen() == "play", PLAY_LIMIT_S, "play after turning back"),
              "turned back, the run goes on")

        # A double tap and a pinch on the picture: no zoom, no scroll.
        tap(PICTURE)
        tap(PICTURE)
        page.touch("touchStart", [(400, 200, 1), (440, 200, 2)])
        for spread in range(1, 8):
            page.touch("touchMove", [(400 - 20 * spread, 200, 1), (440 + 20 * spread, 200, 2)])
        page.touch("touchEnd")
        page.settle(0.5)
        check(untouched() == [0, 1], "no scroll or zoom after a double tap and a pinch: %s" % untouched())
        check(page.script("return getComputedStyle(document.body).touchAction;") == "none", "touch-action: none")

        # The won screen through the seam, then a tap plays again.
        # Reached with the stick and jump held: the won screen lets them go.
        page.touch("touchStart", [(STICK[0], STICK[1], 1)])
        page.touch("touchMove", [(STICK[0], STICK[1] - STICK_RADIUS, 1)])
        page.touch("touchStart", [(STICK[0], STICK[1] - STICK_RADIUS, 1), (JUMP[0], JUMP[1], 2)])
        holding = page.script(nothing_held)
        page.script("tonalwayfarerPage.test.win();")
        check(page.wait_for(lambda: screen() == "won", PLAY_LIMIT_S, "the won screen"), "the seam reaches the win")
        won_holds = page.script(nothing_held)
        page.touch("touchEnd")
        check(holding == [[0, -1], 2, ["jump"]] and won_holds == [[0, 0], 0, []],
              "the won screen lets the held stick and jump go: %s, then %s" % (holding, won_holds))
        page.frames_on(2, "won frames", PLAY_LIMIT_S)
        # The full-screen button, by tap, where the browser offers full screen (shown on the won screen and the menu).
        box = page.script("var b = document.getElementById('fullscreen').getBoundingClientRect();"
                          "return [b.left + b.width / 2, b.top + b.height / 2, b.width];")
        if box[2] > 0:
            tap(box)
            full = page.wait_for(lambda: page.script("return !!document.fullscreenElement;"), 30, "full screen")
            check(full and screen() == "won", "a tap on the full-screen button fills the screen")
            page.script("document.exitFullscreen();")
            page.wait_for(lambda: page.script("return !document.fullscreenElement;"), 30, "leaving full screen")
        else:
            check(False, "the full-screen button shows where full screen is offered")
        # The new run starts on a held world: from its first step on, the world steps only when the route asks.
        page.script("tonalwayfarerPage.test.hold(true);")
        tap(PICTURE)
        check(page.wait_for(lambda: screen() in ("play", "help") and not seam("won"), PLAY_LIMIT_S, "a new run"),
              "a tap plays again")
        if screen() == "help":
            tap(PICTURE)
            page.wait_for(lambda: screen() == "play", PLAY_LIMIT_S, "the help closed")
        collected, where = drive_to_a_note(page, check)
        check(collected, "a route steered by touch alone collects a good note: %s" % where)
        page.script("tonalwayfarerPage.test.hold(false);")

        # A key hides the controls; the next touch brings them back.
        page.script("window.dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyW', key: 'w'}));")
        hidden = page.script("return document.getElementById('touch').hidden;")
        tap(PICTURE)
        back = not page.script("return document.getElementById('touch').hidden;")
        check(hidden and back, "a key hides the controls and the next touch brings them back")
        page.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mousePressed", "x": 400, "y": 200,
                                                                 "button": "left", "clickCount": 1})
        page.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": 400, "y": 200,
                                                                 "button": "left", "clickCount": 1})
        hidden = page.script("return document.getElementById('touch').hidden;")
        tap(PICTURE)
        check(hidden and not page.script("return document.getElementById('touch').hidden;"),
              "a mouse click hides the controls, as on a touch laptop, and the next touch brings them back")

        page.script("window.dispatchEvent(new Event('gamepadconnected'));")
        check(page.script("return document.getElementById('touch').hidden;"), "a gamepad connected hides the controls")
        check(untouched() == [0, 1], "the page never scrolled or zoomed: %s" % untouched())
        if not page.settle():
            return False, lines + page.lines
        lines += page.lines

    # At the phone's own pixel ratio, with a browser that offers no full screen: the layout.
    with Browser(page_dir, phone=(WIDTH, HEIGHT, 3)) as page:
        page.before_page_scripts("['fullscreenEnabled', 'webkitFullscreenEnabled'].forEach(function (name) {"
                                 "Object.defineProperty(Document.prototype, name, "
                                 "{get: function () { return false; }});"
                                 "});")
        page.open("index.html?test")
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, lines + page.lines
        fills = page.script("var c = document.getElementById('canvas').getBoundingClientRect();"
                            "return [document.getElementById('fullscreen').hidden, c.width, c.height];")
        check(fills == [True, WIDTH, HEIGHT], "without full screen the button is hidden and the page fills the "
              "screen: %s" % fills)
        page.touch("touchStart", [(PICTURE[0], PICTURE[1], 1)])
        page.touch("touchEnd")
        if not page.wait_for(lambda: page.page("screen") in ("help", "play"), PLAY_LIMIT_S, "play at ratio 3"):
            return False, lines + page.lines
        if page.page("screen") == "help":
            page.touch("touchStart", [(PICTURE[0], PICTURE[1], 1)])
            page.touch("touchEnd")
            if not page.wait_for(lambda: page.page("screen") == "play", PLAY_LIMIT_S, "the help closed at ratio 3"):
                return False, lines + page.lines
        with open(shot, "wb") as out:
            out.write(page.driver.get_screenshot_as_png())
        page.wait_for(lambda: page.script("return tonalwayfarerPage.test.lineLayoutPixels;") > 0, PLAY_LIMIT_S,
                      "a report")
        line = page.script("return tonalwayfarerPage.test.lineLayoutPixels;")
        drawn = page.page("drawnSize")
        check(line >= 12, "at a pixel ratio of 3 (%d x %d drawn) a line of text is %.1f CSS pixels high"
              % (drawn[0], drawn[1], line))
        # The controls keep clear of the item cards and the note counter (top left) and the run clock (top right).
        rects = page.script("""return Array.from(document.querySelectorAll('#touch [data-action]')).map(function (e) {
            var b = e.getBoundingClientRect(); return [e.dataset.action, b.left, b.top, b.right, b.bottom]; });""")
        cards, clock = (0, 0, WIDTH * 0.3, HEIGHT * 0.2), (WIDTH * 0.8, 0, WIDTH, HEIGHT * 0.12)

        def overlaps(r, area):
            return r[1] < area[2] and r[3] > area[0] and r[2] < area[3] and r[4] > area[1]
        check(not any(overlaps(r, cards) or overlaps(r, clock) for r in rects),
              "no control over the cards or the clock: %s" % rects)
        if not page.settle():
            return False, lines + page.lines
        return passed, lines + page.lines

if __name__ == "__main__":
    sys.exit(main_of("touch", run, __doc__))
