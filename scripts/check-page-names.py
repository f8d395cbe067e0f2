#!/usr/bin/env python3
"""The names the page and the game share, checked against their one list (src/platform/web/page/page-names.json):
every field of the page's Module object that the game's browser code, the page's scripts or the browser tests
use must be listed, and every listed name must still be used somewhere. The game's side is JavaScript written
inside C++ (EM_ASM, EM_JS), which the compiler takes as a string, so a generated C++ header could not reach it;
the list is the contract and this check holds both sides to it. Prints each breach and exits 1 when there is one.
Usage: check-page-names.py <source folder>"""
import json
import os
import re
import sys

LIST = "src/platform/web/page/page-names.json"
# Where Module is read or written: the game's browser code, the page's scripts and HTML, the browser tests.
SIDES = [("src/platform/web", (".cpp", ".h", ".js")), ("packaging/web", (".html", ".js")), ("tests/web", (".py",))]
# Module.name, Module['name'] and Module["name"].
USE = re.compile(r"""\bModule(?:\.([A-Za-z_$][\w$]*)|\[\s*['"]([^'"]+)['"]\s*\])""")
# An object literal given to Module as a whole (`window.Module = {`, `var Module = {`): its keys are names too.
LITERAL = re.compile(r"\bModule\s*=\s*\{")
KEY = re.compile(r"^\s*['\"]?([A-Za-z_$][\w$]*)['\"]?\s*:", re.M)


def literal_keys(text, start):
    """The top-level keys of the object literal whose opening brace is at `start`."""
    depth, end = 0, start
    for end in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        if depth == 0:
            break
    body, top, level = text[start + 1:end], [], 0
    for char in body:
        level += {"{": 1, "(": 1, "[": 1, "}": -1, ")": -1, "]": -1}.get(char, 0)
        top.append(char if level == 0 else " ")
    return KEY.findall("".join(top))


def uses(root):
    """(name, where) for each use of a Module field in the sides' files."""
    for folder, endings in SIDES:
        for directory, _, names in sorted(os.walk(os.path.join(root, folder))):
            for name in sorted(n for n in names if n.endswith(endings)):
                path = os.path.join(directory, name)
                where = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as source:
                    text = source.read()
                for match in USE.finditer(text):
                    yield match.group(1) or match.group(2), f"{where}:{text.count(chr(10), 0, match.start()) + 1}"
                for match in LITERAL.finditer(text):
                    line = text.count("\n", 0, match.start()) + 1
                    for key in literal_keys(text, match.end() - 1):
                        yield key, f"{where}:{line}"


def breaches(root):
    with open(os.path.join(root, LIST), encoding="utf-8") as listed:
        names = json.load(listed)
    known = set(names["game"]) | set(names["emscripten"])
    used = set()
    for name, where in uses(root):
        used.add(name)
        if name not in known:
            yield f"{where}: Module.{name} is not in {LIST}"
    for name in sorted(known - used):
        yield f"{LIST}: {name} is listed but nothing uses it"


def main():
    found = list(breaches(sys.argv[1] if len(sys.argv) > 1 else "."))
    for breach in found:
        print(breach)
    print(f"check-page-names: {len(found)} breaches")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
