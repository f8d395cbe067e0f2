#!/usr/bin/env python3
"""picture_compare.py on small folders of PNGs written here: equal files pass; a painted square fails; a file
that differs from its pair only in a text chunk passes on its pixels; and a differing file of the same size and
modification time as its pair is still compared (a quick path that trusted size and time would pass it).
Usage: picture_compare_test.py"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

COMPARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "picture_compare.py")
SIZE = 16


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(square=None, text=None):
    """A SIZE x SIZE grey RGB picture, with a red 4x4 square at `square` (x, y) when given. The image data are
    stored without compression, so every picture of this size has the same file size whatever its pixels."""
    rows = []
    for y in range(SIZE):
        row = bytearray(b"\x00")  # filter: none
        for x in range(SIZE):
            inside = square and square[0] <= x < square[0] + 4 and square[1] <= y < square[1] + 4
            row += b"\xff\x00\x00" if inside else b"\x80\x80\x80"
        rows.append(bytes(row))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
    if text:
        data += chunk(b"tEXt", b"Comment\x00" + text)
    return data + chunk(b"IDAT", zlib.compress(b"".join(rows), 0)) + chunk(b"IEND", b"")


def write(path, data, mtime=None):
    with open(path, "wb") as f:
        f.write(data)
    if mtime is not None:
        os.utime(path, (mtime, mtime))


# (case, the actual folder's second picture, same size and time as the expected one, passes)
CASES = [
    ("identical copy", png(), False, True),
    ("painted square", png(square=(5, 5)), False, False),
    ("text chunk only", png(text=b"written by another encoder"), False, True),
    ("painted square, same size and time", png(square=(5, 5)), True, False),
]


def main():
    failures = []
    base = tempfile.mkdtemp(prefix="picture_compare_test.")
    try:
        for n, (case, second, same_stat, passes) in enumerate(CASES):
            expected, actual = os.path.join(base, "e%d" % n), os.path.join(base, "a%d" % n)
            os.makedirs(expected)
            os.makedirs(actual)
            first = png(square=(0, 0))
            write(os.path.join(expected, "0001.png"), first, 1000000000)
            write(os.path.join(actual, "0001.png"), first, 1000000500)
            write(os.path.join(expected, "0002.png"), png(), 1000000000)
            write(os.path.join(actual, "0002.png"), second, 1000000000 if same_stat else 1000000700)
            if same_stat:
                a, b = os.stat(os.path.join(expected, "0002.png")), os.stat(os.path.join(actual, "0002.png"))
                assert (a.st_size, a.st_mtime) == (b.st_size, b.st_mtime), case
            run = subprocess.run([sys.executable, COMPARE, expected, actual, "--count", "2"],
                                 capture_output=True, text=True)
            failed_0002 = "FAILED: 0002.png" in run.stdout
            if passes and run.returncode != 0:
                failures.append("%s: failed (%d): %s" % (case, run.returncode, run.stdout.strip()))
            elif not passes and (run.returncode != 1 or not failed_0002):
                failures.append("%s: status %d, 0002.png %s: %s" % (
                    case, run.returncode, "named" if failed_0002 else "not named", run.stdout.strip()))
            else:
                print("ok: %s" % case)
    finally:
        shutil.rmtree(base)
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
