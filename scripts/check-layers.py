#!/usr/bin/env python3
"""The house's layering, checked over src/: a file includes only its own folder and the folders below it, only
src/platform includes the window library, only platform/GL.h includes a GL header, and only src/platform and the
bindings table name a key or gamepad code (the rest of the game reads actions). Prints each breach and exits 1
when there is one.
Usage: check-layers.py <source folder>"""
import os
import re
import sys

LAYERS = ["platform", "base", "audio", "view", "render", "scene", "levels", "trial", "ui", "core"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# A key or gamepad code by the game's names (key::W, pad::South) or the window library's (GLFW_KEY_W).
INPUT_CODE = re.compile(r'\b(?:key|pad)::[A-Z]\w*|\bGLFW_(?:KEY|GAMEPAD|MOUSE_BUTTON)_\w+')
# Where input codes belong: the platform, and the table that maps them to actions.
INPUT_CODE_HOMES = ("src/platform/", "src/base/Bindings.")


def breaches(root):
    src = os.path.join(root, "src")
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in LAYERS:
            yield f"src/{folder}: a folder outside the layers {LAYERS}"
            continue
        rank = LAYERS.index(folder)
        # Subfolders belong to their layer (src/platform/web holds the browser's side of the platform).
        files = sorted(os.path.relpath(os.path.join(d, n), path) for d, _, names in os.walk(path) for n in names)
        for name in files:
            where = f"src/{folder}/{name}"
            with open(os.path.join(path, name), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    code = INPUT_CODE.search(line.split("//")[0])
                    if code and not where.startswith(INPUT_CODE_HOMES):
                        yield f"{where}:{number}: names the input code {code.group(0)}; outside src/platform and the bindings the game reads actions"
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    bracket, included = match.groups()
                    if included.startswith("GLFW/") and folder != "platform":
                        yield f"{where}:{number}: includes {included}; only src/platform may"
                    if included.startswith(("GL/", "GLES", "GLES2/", "GLES3/")) and where != "src/platform/GL.h":
                        yield f"{where}:{number}: includes {included}; GL comes from platform/GL.h"
                    if bracket == '"' and "/" in included:
                        layer = included.split("/")[0]
                        if layer in LAYERS and LAYERS.index(layer) > rank:
                            yield f"{where}:{number}: includes {included}, a layer above {folder}"


def main():
    found = list(breaches(sys.argv[1] if len(sys.argv) > 1 else "."))
    for breach in found:
        print(breach)
    print(f"check-layers: {len(found)} breaches")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
