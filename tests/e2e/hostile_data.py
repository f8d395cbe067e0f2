#!/usr/bin/env python3
"""Hostile data: every file of ./res/ and ./shader/ in turn, once missing and once replaced by garbage bytes.

The autopilot plays 300 frames in a scratch copy of the game folder, switching to the classical room halfway so
that the files loaded only at the room switch are read too. Each case must print its loader's diagnostic on the
loader's stream and keep running to the last frame without a crash or a sanitizer report; only the font stops the
game, with status 1.

Then damaged copies of valid files and odd file-system entries, for a representative file of each loader: the
first half of a file, a zero-byte file, a folder in the file's place, an image whose header claims a huge size,
a model whose indices point past its vertices. These only load, so they play a short run with an early switch.

Usage: hostile_data.py <game folder> [--shard K/N] [--damaged-only]
(needs DISPLAY: run it through scripts/xvfb-exec.sh). --damaged-only leaves out the missing and garbage files and
plays only the damaged copies: the part that reaches deep into every loader's parser, in a few minutes even under
the sanitizers.
Of the two cinema image sequences only the first, a middle and the last frame are taken (they share one
loading routine); TW_HOSTILE_ALL=1 takes every frame. TW_HOSTILE_ONLY=<regex> keeps the files it matches
(to replay one failing case; it is matched against "<case> <file>" too, e.g. "^truncated"). TW_HOSTILE_FRAMES
sets the frames of each missing/garbage run (default 300).
"""
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

FRAMES = int(os.environ.get("TW_HOSTILE_FRAMES", "300"))
SWITCH_AT = FRAMES // 2
RUN_TIMEOUT = 180  # seconds; a hang is a failure like a crash
SEQUENCE_FRAME = re.compile(r"^(.*) \((\d+)\)\.JPG$")
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
# LeakSanitizer stops every thread with a tracer of its own before it looks for leaks at exit; on a busy machine
# that tracer now and then dies first ("Tracer caught signal", then a hint about ptrace, though nothing else
# traces the game). It found no leak and the game did nothing wrong: the run's leaks went unchecked, which is
# said, and the run is judged on everything else. Its exit replaced the game's status, so that is not judged.
LEAK_CHECK_DIED = re.compile(r"LeakSanitizer has encountered a fatal error")
unchecked_leaks = []
# No image, model, sound or font format starts like this, so the garbage is never read as a valid file.
GARBAGE_PREFIX = b"this is not a game file\x00\xff\xfe"
# The damaged files only need loading; the switch at frame 11 reaches the classical room's loaders too.
DAMAGE_FRAMES = 30
DAMAGE_SWITCH_AT = 10

# (case, file): representatives of every loader, loaded at start, at the room switch or for a sound.
DAMAGE_CASES = [
    ("truncated", "res/BLENDER/Guitar/guitar.dae"),
    ("truncated", "res/BLENDER/Classic_Map/cello.dae"),
    ("truncated", "res/BLENDER/Character/characterTexture.png"),
    ("truncated", "res/BLENDER/NormalMapping/trompete.png"),
    ("truncated", "res/BLENDER/Skybox/rockconcert.jpg"),
    ("truncated", "res/sounds/rock-room.mp3"),
    ("truncated", "res/sounds/jump.wav"),
    ("empty", "res/BLENDER/Noten/goodnote1.dae"),
    ("empty", "res/BLENDER/Noten/noteTexture.png"),
    ("empty", "res/BLENDER/Skybox/concerthall.jpg"),
    ("empty", "res/sounds/collectNote.wav"),
    ("empty", "res/sounds/rock-room.mp3"),
    ("empty", "shader/lightning.fs"),
    ("empty", "res/SHOWG.ttf"),
    ("directory", "res/BLENDER/Character/player.dae"),
    ("directory", "res/BLENDER/Guitar/guitartexture.jpg"),
    ("directory", "res/BLENDER/GUI/backgroundMenu.png"),
    ("directory", "res/sounds/jump.wav"),
    ("directory", "shader/textureShader.vs"),
    ("directory", "res/SHOWG.ttf"),
    ("huge", "res/BLENDER/Gameinformation/helpScreenTexture.png"),
    ("huge", "res/BLENDER/NormalMapping/wood_surface.jpg"),
    ("huge", "res/BLENDER/AnimatedTexture/ClassicConcert/classic_concert (1).JPG"),
    ("bad indices", "res/BLENDER/Noten/goodnote2.dae"),
    ("bad indices", "res/BLENDER/Classic_Map/surfaces/surface1.dae"),
]

# Where a damaged file still holds a usable start, its loader takes what is there and says nothing: the first
# half of an MP3 or a WAV is a shorter sound. (case, extension) -> None for "no diagnostic expected".
DAMAGE_LOADS_QUIETLY = {("truncated", ".mp3"), ("truncated", ".wav")}


def expectations(rel, case):
    """(loader, stream, texts or patterns that must appear, texts that must not) for one case."""
    path = "./" + rel
    ext = os.path.splitext(rel)[1]
    if rel.startswith("shader/"):
        texts = ["Error: Shader compilation failed: "]
        if case == "missing":
            texts.insert(0, "Unable to load shader: " + path + "\n")
        return "shader", "stderr", texts, []
    if rel == "res/SHOWG.ttf":
        return "font", "stderr", ["Unable to load myfont.ttf\n"], []
    if ext == ".dae":
        # The importer's error text fills the line; a missing file is named in it.
        if case == "missing":
            return "mesh", "stdout", [re.compile("^Unable to laod mesh: .*" + re.escape(path), re.M)], []
        return "mesh", "stdout", ["Unable to laod mesh: "], []
    if ext.lower() in (".png", ".jpg"):
        failed = "Texture loading failed for texture: " + path + "\n"
        opened = "Failed to open " + path + "\nThe reason *may* have been "
        if case == "missing":
            return "texture", "stderr", [opened, failed], []
        return "texture", "stderr", [failed], ["Failed to open " + path]
    if ext in (".wav", ".mp3"):
        return "sound", "stderr", ["Unable to load sound: " + path + " ("], []
    return None


def list_files(game, every_frame):
    files = []
    for top in ("res", "shader"):
        for folder, _, names in os.walk(os.path.join(game, top)):
            for n in names:
                files.append(os.path.relpath(os.path.join(folder, n), game))
    files.sort()
    if every_frame:
        return files
    sequences = {}
    for rel in files:
        m = SEQUENCE_FRAME.match(rel)
        if m:
            sequences.setdefault(m.group(1), []).append(int(m.group(2)))
    keep = set()
    for base, numbers in sequences.items():
        numbers.sort()
        for n in (numbers[0], numbers[len(numbers) // 2], numbers[-1]):
            keep.add("%s (%d).JPG" % (base, n))
    return [f for f in files if not SEQUENCE_FRAME.match(f) or f in keep]


def run_game(scratch, frames=FRAMES, switch_at=SWITCH_AT):
    cmd = ["./tonalwayfarer-autopilot", "--frames", str(frames), "--size", "320", "240",
           "--switch-at", str(switch_at)]
    try:
        p = subprocess.run(cmd, cwd=scratch, capture_output=True, timeout=RUN_TIMEOUT)
        return p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired as e:
        out = (e.stdout or b"").decode(errors="replace")
        err = (e.stderr or b"").decode(errors="replace")
        return "timeout", out, err


def judge_run(status, out, err, stops_with_status_1, frames=FRAMES, switch_at=SWITCH_AT):
    """Problems with how the run ended, as a list of texts (empty when it ended as it must)."""
    problems = []
    if status == "timeout":
        return ["did not end within %d s" % RUN_TIMEOUT]
    if status < 0:
        problems.append("killed by signal %d" % -status)
    if SANITIZER_REPORT.search(out + err):
        problems.append("sanitizer report")
    elif status > 0 and LEAK_CHECK_DIED.search(err):
        unchecked_leaks.append(status)
        status = None
    if stops_with_status_1:
        if status not in (1, None):
            problems.append("status %s instead of 1" % status)
        if re.search(r"after \d+ frames", out):
            problems.append("played although the game must stop at start-up")
        return problems
    lines = out.strip().splitlines()
    last = lines[-1] if lines else ""
    if not re.match(r"^NOT won after %d frames" % frames, last):
        problems.append("did not play all %d frames (last line: %r)" % (frames, last))
    elif status not in (1, None):
        problems.append("status %s after the frames" % status)
    if "frame %d: room switch" % (switch_at + 1) not in out:
        problems.append("the classical room was not reached")
    return problems


def garbage_for(rel, size):
    rng = random.Random(rel)
    return GARBAGE_PREFIX + rng.randbytes(max(64, min(size, 65536)))


def png_claiming(width, height):
    """A PNG signature and header for width x height RGBA, then a few bytes of image data and the end."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00" * 64)) +
            chunk(b"IEND", b""))


def jpeg_claiming(original, width, height):
    """The original baseline JPEG with the size in its frame header replaced (16 bits a side is JPEG's limit)."""
    at = original.find(b"\xff\xc0")
    if at < 0:
        raise ValueError("no baseline frame header")
    size_at = at + 5  # marker (2), length (2), precision (1), then height and width
    return original[:size_at] + struct.pack(">HH", height, width) + original[size_at + 4:]


def indices_past_vertices(original):
    """The COLLADA file with every primitive's indices moved a million past the end of its arrays."""
    text = original.decode()
    shifted = re.sub(r"<p>([^<]*)</p>",
                     lambda m: "<p>" + " ".join(str(int(i) + 1000000) for i in m.group(1).split()) + "</p>", text)
    if shifted == text:
        raise ValueError("no primitive indices")
    return shifted.encode()


def damage(case, original_path, target):
    """Puts the damaged version of the file at original_path (already moved away) at target."""
    if case == "directory":
        os.mkdir(target)
        return
    with open(original_path, "rb") as f:
        original = f.read()
    if case == "truncated":
        data = original[:len(original) // 2]
    elif case == "empty":
        data = b""
    elif case == "huge":
        data = png_claiming(100000, 100000) if target.endswith(".png") else jpeg_claiming(original, 65535, 65535)
    elif case == "bad indices":
        data = indices_past_vertices(original)
    else:
        raise ValueError(case)
    with open(target, "wb") as f:
        f.write(data)


def run_damage_case(scratch, rel, case):
    loader, stream, wanted, unwanted = expectations(rel, case)
    quiet = (case, os.path.splitext(rel)[1]) in DAMAGE_LOADS_QUIETLY
    if quiet:
        wanted = []
        unwanted = ["Unable to load sound: ./" + rel]
    target = os.path.join(scratch, rel)
    hidden = target + ".hostile-original"
    os.rename(target, hidden)
    try:
        damage(case, hidden, target)
        status, out, err = run_game(scratch, DAMAGE_FRAMES, DAMAGE_SWITCH_AT)
    finally:
        if os.path.isdir(target):
            os.rmdir(target)
        elif os.path.exists(target):
            os.remove(target)
        os.rename(hidden, target)
    problems = judge_run(status, out, err, loader == "font", DAMAGE_FRAMES, DAMAGE_SWITCH_AT)
    text = out if stream == "stdout" else err
    for w in wanted:
        if (w.search(text) is None) if isinstance(w, re.Pattern) else (w not in text):
            problems.append("no %r on %s" % (getattr(w, "pattern", w), stream))
    for u in unwanted:
        if u in out + err:
            problems.append("unexpected %r" % u)
    return problems, out, err


def run_case(scratch, rel, case):
    loader, stream, wanted, unwanted = expectations(rel, case)
    target = os.path.join(scratch, rel)
    hidden = target + ".hostile-original"
    os.rename(target, hidden)
    try:
        if case == "garbage":
            with open(target, "wb") as f:
                f.write(garbage_for(rel, os.path.getsize(hidden)))
        status, out, err = run_game(scratch)
    finally:
        if os.path.exists(target):
            os.remove(target)
        os.rename(hidden, target)
    problems = judge_run(status, out, err, loader == "font")
    text = out if stream == "stdout" else err
    for w in wanted:
        if (w.search(text) is None) if isinstance(w, re.Pattern) else (w not in text):
            problems.append("no %r on %s" % (getattr(w, "pattern", w), stream))
    for u in unwanted:
        if u in text:
            problems.append("unexpected %r" % u)
    return problems, out, err


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    game = os.path.abspath(sys.argv[1])
    shard, shards = 0, 1
    damaged_only = False
    options = sys.argv[2:]
    while options:
        option = options.pop(0)
        if option == "--shard" and options:
            k, n = options.pop(0).split("/")
            shard, shards = int(k) - 1, int(n)
        elif option == "--damaged-only":
            damaged_only = True
        else:
            print(__doc__)
            return 2

    files = list_files(game, os.environ.get("TW_HOSTILE_ALL") == "1")
    if not any(f.startswith("res/") for f in files) or not any(f.startswith("shader/") for f in files):
        print("FAILED: no game data in %s" % game)
        print("0 passed, 1 failed")
        return 1
    only = os.environ.get("TW_HOSTILE_ONLY")
    if only:
        files = [f for f in files if re.search(only, f)]
    files = files[shard::shards]
    unknown = [f for f in files if expectations(f, "missing") is None]
    cases = [(f, c) for f in files if f not in unknown for c in ("missing", "garbage")]
    if damaged_only:
        unknown, cases = [], []
    damaged = [(c, f) for c, f in DAMAGE_CASES if not only or re.search(only, c + " " + f)]
    damaged = damaged[shard::shards]

    passed = failed = 0
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tw-hostile-") as tmp:
        scratch = os.path.join(tmp, "game")
        shutil.copytree(game, scratch)

        # The intact copy must play quietly, so that every diagnostic below belongs to its case.
        status, out, err = run_game(scratch)
        problems = judge_run(status, out, err, False)
        noise = [l for l in (out + err).splitlines()
                 if re.search(r"Unable to|Failed to open|failed|Error:", l)]
        if problems or noise:
            print("FAILED: the intact game copy: %s" % "; ".join(problems + noise[:5]))
            print("0 passed, 1 failed")
            return 1

        for f in unknown:
            failed += 1
            print("FAILED: %s: no loader is known for this file" % f)
        def report(case, rel, run):
            """Runs one case and prints its line; True when it passed."""
            t0 = time.monotonic()
            unchecked_before = len(unchecked_leaks)
            problems, out, err = run(scratch, rel, case)
            took = time.monotonic() - t0
            if len(unchecked_leaks) > unchecked_before:
                print("note: %s %s: LeakSanitizer's tracer died at exit, so this run's leaks went unchecked"
                      % (case, rel))
            if problems:
                print("FAILED: %s %s (%.1f s): %s" % (case, rel, took, "; ".join(problems)))
                shown = out.strip().splitlines()[-8:] + err.strip().splitlines()[-25:]
                # A sanitizer's report ends in its memory map: what went wrong, and where, is at its start.
                report_at = SANITIZER_REPORT.search(err)
                if report_at:
                    shown = err[err.rfind("\n", 0, report_at.start()) + 1:].splitlines()[:20]
                for l in shown:
                    print("    " + l)
            else:
                print("ok: %s %s (%.1f s)" % (case, rel, took))
            sys.stdout.flush()
            return not problems

        for rel, case in cases:
            if report(case, rel, run_case):
                passed += 1
            else:
                failed += 1
        for case, rel in damaged:
            if not os.path.exists(os.path.join(scratch, rel)):
                failed += 1
                print("FAILED: %s %s: the game data has no such file" % (case, rel))
                continue
            if report(case, rel, run_damage_case):
                passed += 1
            else:
                failed += 1
    print("hostile data: %d cases in %.0f s" % (passed + failed, time.monotonic() - started))
    if unchecked_leaks:
        print("hostile data: the leak check could not run in %d of them" % len(unchecked_leaks))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
