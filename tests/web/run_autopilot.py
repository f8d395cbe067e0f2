#!/usr/bin/python3
"""The autopilot plays the whole game in the browser and wins: the autopilot's page (autopilot.html) in headless
Chromium, the same routes and the same 1/60 s frames as the desktop's tonalwayfarer-autopilot, from the start menu
through both rooms to the game-won screen.

Usage: /usr/bin/python3 tests/web/run_autopilot.py PAGE_DIR SHOT.png [--droid] [--expect-fail] [-- ARG...]
PAGE_DIR is what `make web` wrote (BUILD_DIR/web). The run passes only when the play's last line says it was won
("won after N frames (...)") and nothing on the console is an uncaught error or an abort; the wait for it is
bounded, when the game is won twice in the page, the second run started from the game-won screen and meeting the
first run's room switch, win and clock exactly, and when the room switch and the win fall in the same frames as in
the desktop's play of the same arguments: the desktop's tonalwayfarer-autopilot beside the page (PAGE_DIR/../game) plays them first, under
scripts/xvfb-exec.sh, a minute or so. Both lines are printed, with how long the browser's play took. SHOT.png is
the canvas at the end. Arguments after -- go to both autopilots as they are (a short run: -- --frames 600),
--expect-fail turns the verdict round, for proving the check can fail.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from browser import Browser

# The canvas is kept small: the play is some ten thousand frames on a software renderer.
SIZE = ("320", "200")
RESULT = re.compile(r"(NOT won|won) after \d+ frames \(room switch at frame (-?\d+), won at frame (-?\d+), .*\)")
# Each run's own line: its clock, and its switch and win counted from the run's start.
RUN = re.compile(r"run (\d+): ((?:NOT )?won, clock \S+ \(\d+ steps\), room switch at frame -?\d+ and win at frame "
                 r"-?\d+ of the run)")
# The game is won twice in one page, the second run started from the game-won screen.
RUNS = 2
# Loading, then about ten thousand frames under SwiftShader on a busy machine, two cores shared.
PLAY_LIMIT_S = 2400
PROGRESS_EVERY_S = 60


def result_line(page):
    for line in page.lines:
        match = RESULT.search(line)
        if match:
            return match
    return None


def runs_of(lines):
    """Each run's course (its line without the memory), in the order of the runs."""
    courses = {}
    for line in lines:
        match = RUN.search(line)
        if match:
            courses.setdefault(int(match.group(1)), match.group(2))
    return [courses[n] for n in sorted(courses)]


def desktop_play(page_dir, arguments):
    """The desktop autopilot's result line for the same arguments (its match or None) and its output. Its records
    go to a folder of its own, so the player's are never touched."""
    game = os.path.join(page_dir, "..", "game")
    xvfb = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "xvfb-exec.sh")
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([xvfb, "./tonalwayfarer-autopilot", *arguments, "--data-dir", data], cwd=game,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True,
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    return RESULT.search(run.stdout), run.stdout


def play(page_dir, shot, arguments):
    """Returns (the result line's match or None, seconds, console lines)."""
    with Browser(page_dir, width=800, height=700) as page:
        start = time.monotonic()
        page.open("autopilot.html?" + "&".join(arguments))
        last = [start]

        def finished():
            if time.monotonic() - last[0] >= PROGRESS_EVERY_S:
                last[0] = time.monotonic()
                print("... %d iterations after %.0f s" % (page.iterations(), last[0] - start), flush=True)
            # A loop that ended without the line (an error, a page that never reports) ends the wait too.
            return result_line(page) is not None or page.saw("the game has ended")

        page.wait_for(finished, PLAY_LIMIT_S, "result line")
        seconds = time.monotonic() - start
        if result_line(page):
            page.settle()
            with open(shot, "wb") as out:
                out.write(page.canvas_png())
        return result_line(page), seconds, page.lines


def main():
    args = sys.argv[1:]
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    expect_fail = "--expect-fail" in args
    droid = "--droid" in args
    args = [a for a in args if a not in ("--expect-fail", "--droid")]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    arguments = ["--size", SIZE[0], SIZE[1], "--runs", str(RUNS)] + (["--droid"] if droid else []) + extra
    native, native_output = desktop_play(args[0], arguments)
    if native is None:
        print("the desktop's autopilot gave no result line:")
        print("\n".join(line for line in native_output.splitlines() if not line.startswith(("trace ", "layout "))))
    match, seconds, lines = play(args[0], args[1], arguments)
    for line in lines:
        if "trace " not in line:
            print(line)
    print("browser: %s" % (match.group(0) if match else "no result line"))
    print("native:  %s" % (native.group(0) if native else "no result line"))
    same = match is not None and native is not None and match.group(2, 3) == native.group(2, 3)
    print("room switch and win in the same frames as on the desktop: %s" % ("yes" if same else "no"))
    courses = runs_of(lines)
    for number, course in enumerate(courses, 1):
        print("run %d: %s" % (number, course))
    again = len(courses) == RUNS and all(course == courses[0] for course in courses)
    print("every run played again as the first: %s" % ("yes" if again else "no"))
    same = same and again
    print("the browser's play took %.0f s" % seconds)
    passed = match is not None and match.group(1) == "won" and same
    if passed == expect_fail:
        print("web autopilot: %s" % ("won but a failure was expected" if expect_fail else "FAILED"))
        return 1
    print("web autopilot: %s" % ("failed as expected" if expect_fail else "passed"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
