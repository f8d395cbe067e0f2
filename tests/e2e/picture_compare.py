#!/usr/bin/env python3
"""Compares two folders of screenshots picture by picture: equal within rounding means no channel differs by more
than 1/255 and at most 0.1 % of the pixels differ at all. Writes a difference image beside each failing pair.
A comparison of fewer pictures than the play must have taken proves nothing about the ones missing: with --count N
each folder must hold exactly N pictures, and with no pictures at all the comparison fails whatever the count.
Usage: picture_compare.py <expected folder> <actual folder> [--count N]"""
import filecmp
import os
import subprocess
import sys

MAX_CHANNEL_STEP = 1
MAX_DIFFERING_FRACTION = 0.001


def rgb(path):
    """The raw RGB bytes and the size of a picture, through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    width, height = map(int, size.stdout.split())
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return data, width, height


def compare(expected_path, actual_path):
    """None when the pair is equal within rounding, else what is wrong."""
    expected, w, h = rgb(expected_path)
    actual, aw, ah = rgb(actual_path)
    if (w, h) != (aw, ah):
        return f"size {aw}x{ah}, expected {w}x{h}"
    if expected == actual:
        return None
    differing = 0
    largest = 0
    for p in range(0, len(expected), 3):
        step = max(abs(expected[p + c] - actual[p + c]) for c in range(3))
        if step:
            differing += 1
            largest = max(largest, step)
    if largest <= MAX_CHANNEL_STEP and differing <= MAX_DIFFERING_FRACTION * w * h:
        return None
    return f"{differing} pixels differ (largest step {largest}/255)"


def main():
    if len(sys.argv) not in (3, 5) or (len(sys.argv) == 5 and sys.argv[3] != "--count"):
        print(__doc__)
        return 2
    expected_dir, actual_dir = sys.argv[1], sys.argv[2]
    count = int(sys.argv[4]) if len(sys.argv) == 5 else None
    expected = sorted(f for f in os.listdir(expected_dir) if f.endswith(".png"))
    actual = sorted(f for f in os.listdir(actual_dir) if f.endswith(".png"))
    failures = []
    if not expected and not actual:
        failures.append("no pictures in %s or %s" % (expected_dir, actual_dir))
    for folder, pictures in ((expected_dir, expected), (actual_dir, actual)):
        if count is not None and len(pictures) != count:
            failures.append("%d pictures in %s, the play must have taken %d" % (len(pictures), folder, count))
    if expected != actual:
        failures.append(f"different pictures: {len(expected)} expected, {len(actual)} taken")
    for name in sorted(set(expected) & set(actual)):
        a, b = os.path.join(expected_dir, name), os.path.join(actual_dir, name)
        # Both plays write their pictures with one encoder, so equal pixels are nearly always equal files: those
        # are settled without starting ImageMagick, a process per pair (a thousand of them over a whole play).
        if filecmp.cmp(a, b, shallow=False):
            continue
        # A pair that differs in its bytes may still hold the same pixels: ImageMagick's exact count settles most
        # of those without Python's loop.
        quick = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
        if quick.stderr.strip() == "0":
            continue
        problem = compare(a, b)
        if problem:
            diff = os.path.join(actual_dir, name.replace(".png", ".diff.png"))
            subprocess.run(["compare", a, b, diff], capture_output=True)
            failures.append(f"{name}: {problem} (see {diff})")
    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(expected)} pictures compared")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
