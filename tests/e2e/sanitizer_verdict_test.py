#!/usr/bin/env python3
"""The two sanitizer verdicts on canned logs: scripts/asan-check.sh (its --judge entry) and hostile_data.py's
judge_run. A leak report fails, whatever else the log holds; LeakSanitizer's tracer dying at exit ("Tracer caught
signal", then its hint about ptrace) with otherwise clean output passes, with the note that the leaks went
unchecked; and that tracer error does not excuse a play that did not finish.
Usage: sanitizer_verdict_test.py"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASAN_CHECK = os.path.join(HERE, "..", "..", "scripts", "asan-check.sh")
sys.path.insert(0, HERE)
import hostile_data  # noqa: E402

FRAMES, SWITCH_AT = 30, 10
PLAYED = "frame %d: room switch\nNOT won after %d frames\n" % (SWITCH_AT + 1, FRAMES)
LEAK = """==4711==ERROR: LeakSanitizer: detected memory leaks

Direct leak of 24 byte(s) in 1 object(s) allocated from:
    #0 0x4a1b2c in malloc
    #1 0x4f00aa in Mesh::load() src/render/Mesh.cpp:42

SUMMARY: AddressSanitizer: 24 byte(s) leaked in 1 allocation(s).
"""
TRACER = """Tracer caught signal 11: addr=0x0 pc=0x7f3a5c2e1b00 sp=0x7f3a4bffed00
==4711==LeakSanitizer has encountered a fatal error.
==4711==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1
==4711==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)
"""

# (case, the game's stdout, its stderr, exit status, passes, the leaks-unchecked note expected)
CASES = [
    ("clean play", PLAYED, "", 1, True, False),
    ("leak report", PLAYED, LEAK, 66, False, False),
    ("tracer died, otherwise clean", PLAYED, TRACER, 66, True, True),
    ("leak report and then the tracer's error", PLAYED, LEAK + TRACER, 66, False, False),
    ("tracer's error and then a leak report", PLAYED, TRACER + LEAK, 66, False, False),
    ("tracer died, the play did not finish", "frame 3: something\n", TRACER, 66, False, None),
    ("sanitizer status without any report", PLAYED, "", 66, False, False),
]


def asan_check(out, err, status):
    """asan-check's verdict: (passed, noted unchecked leaks, its output)."""
    with tempfile.NamedTemporaryFile("w", suffix=".log") as log:
        log.write(out + err)
        log.flush()
        env = dict(os.environ, TW_ASAN_FULL="0")
        run = subprocess.run(["bash", ASAN_CHECK, "--judge", log.name, str(status)], capture_output=True, text=True,
                             env=env)
    if run.returncode not in (0, 1):
        raise SystemExit("asan-check.sh --judge: status %d: %s" % (run.returncode, run.stderr))
    return run.returncode == 0, "leaks went unchecked" in run.stdout, run.stdout + run.stderr


def hostile(out, err, status):
    """hostile_data's verdict on a run that must play all its frames: (passed, noted unchecked leaks, problems)."""
    before = len(hostile_data.unchecked_leaks)
    problems = hostile_data.judge_run(status, out, err, False, FRAMES, SWITCH_AT)
    return not problems, len(hostile_data.unchecked_leaks) > before, "; ".join(problems)


def main():
    failures = []
    for case, out, err, status, passes, noted in CASES:
        for judge_name, judge in (("asan-check.sh", asan_check), ("hostile_data.py", hostile)):
            passed, unchecked, said = judge(out, err, status)
            if passed != passes:
                failures.append("%s, %s: %s, expected to %s (%s)" % (
                    judge_name, case, "passed" if passed else "failed", "pass" if passes else "fail", said.strip()))
            elif noted is not None and unchecked != noted:
                failures.append("%s, %s: the leaks-unchecked note %s" % (
                    judge_name, case, "given" if unchecked else "missing"))
            else:
                print("ok: %s, %s" % (judge_name, case))
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
